#pragma once

#include "document/status.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

namespace kp {

// Thrown when a read would run past the end of the data.
class ShortInput : public std::runtime_error {
public:
    explicit ShortInput(std::uint64_t size) : std::runtime_error("data ends early"), m_size(size) {}
    std::uint64_t size() const { return m_size; }

private:
    std::uint64_t m_size;
};

// Bytes read in order from memory or from a file, with every read checked against what is there.
// Knowing the total size up front lets a parser check a count before it allocates for it.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    virtual std::uint64_t size() const = 0;
    virtual std::uint64_t offset() const = 0;
    // Copies the next n bytes to dst, or throws ShortInput.
    virtual void read(std::uint8_t* dst, std::size_t n) = 0;
    virtual void seek(std::uint64_t offset) = 0;

    std::uint64_t remaining() const { return size() - offset(); }
    bool has(std::uint64_t n) const { return n <= remaining(); }
    void skip(std::size_t n) { seek(offset() + n); }

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    // True when the next four bytes are the given tag; consumes them either way.
    bool tag(const char (&t)[5]);
    // The next n bytes, valid until the next call.
    std::span<const std::uint8_t> take(std::size_t n);

private:
    std::vector<std::uint8_t> m_scratch;
};

class SpanSource final : public ByteSource {
public:
    explicit SpanSource(std::span<const std::uint8_t> data) : m_data(data) {}
    std::uint64_t size() const override { return m_data.size(); }
    std::uint64_t offset() const override { return m_pos; }
    void read(std::uint8_t* dst, std::size_t n) override;
    void seek(std::uint64_t offset) override;

private:
    std::span<const std::uint8_t> m_data;
    std::size_t m_pos = 0;
};

// A regular file read through a buffer; large reads go straight to their destination. Opening never
// blocks on a pipe or device.
// The bytes of another source from a given offset on, as a source of their own: offsets count from there.
class TailSource final : public ByteSource {
public:
    TailSource(ByteSource& whole, std::uint64_t start) : m_whole(whole), m_start(start) {}
    std::uint64_t size() const override { return m_whole.size() - m_start; }
    std::uint64_t offset() const override { return m_whole.offset() - m_start; }
    void read(std::uint8_t* dst, std::size_t n) override { m_whole.read(dst, n); }
    void seek(std::uint64_t offset) override {
        if (offset > size())
            throw ShortInput(size());
        m_whole.seek(m_start + offset);
    }

private:
    ByteSource& m_whole;
    std::uint64_t m_start;
};

class FileSource final : public ByteSource {
public:
    // Refuses anything but a regular file ("not a regular file"); with followLinks false, a symbolic link
    // too, even one to a regular file.
    static Status open(const std::filesystem::path& path, std::unique_ptr<FileSource>& out,
                       bool followLinks = true);
    ~FileSource() override;

    std::uint64_t size() const override { return m_size; }
    std::uint64_t offset() const override { return m_pos; }
    void read(std::uint8_t* dst, std::size_t n) override;
    void seek(std::uint64_t offset) override;

private:
    FileSource(int fd, std::uint64_t size);
    std::size_t fill(std::uint8_t* dst, std::size_t n);

    int m_fd;
    std::uint64_t m_size;
    std::uint64_t m_pos = 0;
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_bufferStart = 0; // unread bytes are m_buffer[m_bufferStart, m_bufferEnd)
    std::size_t m_bufferEnd = 0;
};

} // namespace kp
