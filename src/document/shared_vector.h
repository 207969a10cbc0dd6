#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

namespace kp {

// A vector whose copies share one block of elements until one of them is changed: the history of edits
// keeps earlier versions of a document at the price of what each edit changed, not of the whole document.
// Every non-const access (operator[], data(), begin(), edit(), the changing calls) first makes the
// elements this copy's own when another copy still shares them, so read through a const reference where
// nothing is to change. A pointer or reference into the elements stays valid only until the next copy of
// the vector is taken.
template <typename T> class SharedVector {
public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    SharedVector() = default;
    SharedVector(std::vector<T> elements) : m_data(std::make_shared<std::vector<T>>(std::move(elements))) {}
    SharedVector(std::initializer_list<T> elements) : SharedVector(std::vector<T>(elements)) {}
    SharedVector(std::size_t count, const T& value) : SharedVector(std::vector<T>(count, value)) {}

    // Reading.
    const std::vector<T>& get() const { return m_data ? *m_data : emptyVector(); }
    operator const std::vector<T>&() const { return get(); }
    std::size_t size() const { return m_data ? m_data->size() : 0; }
    bool empty() const { return size() == 0; }
    const T& operator[](std::size_t i) const { return (*m_data)[i]; }
    const T* data() const { return get().data(); }
    const_iterator begin() const { return get().begin(); }
    const_iterator end() const { return get().end(); }
    const_iterator cbegin() const { return get().begin(); }
    const_iterator cend() const { return get().end(); }

    // Changing: the elements become this copy's own first.
    std::vector<T>& edit() {
        if (!m_data)
            m_data = std::make_shared<std::vector<T>>();
        else if (m_data.use_count() > 1)
            m_data = std::make_shared<std::vector<T>>(*m_data);
        return *m_data;
    }
    T& operator[](std::size_t i) { return edit()[i]; }
    T* data() { return edit().data(); }
    iterator begin() { return edit().begin(); }
    iterator end() { return edit().end(); }
    template <typename... Args> void assign(Args&&... args) { fresh().assign(std::forward<Args>(args)...); }
    void resize(std::size_t count) { edit().resize(count); }
    void push_back(const T& value) { edit().push_back(value); }
    void clear() { m_data.reset(); }

    // The block of elements, to tell which copies still share it; null when empty and never changed.
    const void* block() const { return m_data.get(); }
    std::size_t blockBytes() const { return m_data ? m_data->capacity() * sizeof(T) : 0; }
    // Shares other's block instead of this one's when both hold the same elements.
    void shareIfEqual(const SharedVector& other) {
        if (m_data != other.m_data && get() == other.get())
            m_data = other.m_data;
    }

    friend bool operator==(const SharedVector& a, const SharedVector& b) {
        return a.m_data == b.m_data || a.get() == b.get();
    }
    friend bool operator==(const SharedVector& a, const std::vector<T>& b) { return a.get() == b; }

private:
    static const std::vector<T>& emptyVector() {
        static const std::vector<T> empty;
        return empty;
    }
    // A block of this copy's own whose old elements need not be kept.
    std::vector<T>& fresh() {
        if (!m_data || m_data.use_count() > 1)
            m_data = std::make_shared<std::vector<T>>();
        return *m_data;
    }

    std::shared_ptr<std::vector<T>> m_data;
};

} // namespace kp
