#pragma once

#include <string>
#include <utility>

namespace kp {

// The outcome of a file operation: success, or a one-line reason for the failure.
class Status {
public:
    static Status success() { return Status(); }
    static Status failure(std::string reason) { return Status(std::move(reason)); }

    bool ok() const { return m_ok; }
    const std::string& error() const { return m_error; }

private:
    Status() = default;
    explicit Status(std::string reason) : m_ok(false), m_error(std::move(reason)) {}

    bool m_ok = true;
    std::string m_error;
};

} // namespace kp
