#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace tessaro {

// What went wrong, in the words the user sees, and where when that helps.
struct Error
{
    QString message;
    QString file;      // file the error is about, when there is one
    int row = -1;      // 1-based table row, when there is one
    QString attribute; // XML attribute or key, when there is one
    qint64 offset = -1;

    Error() = default;
    explicit Error(QString text) : message(std::move(text)) {}
};

// A value or the error that prevented it. Core operations return these instead of throwing.
template <typename T>
class [[nodiscard]] Result
{
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Error error) : m_error(std::move(error)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const & { return *m_value; }
    T &value() & { return *m_value; }
    T &&value() && { return std::move(*m_value); }
    const T *operator->() const { return &*m_value; }
    T *operator->() { return &*m_value; }
    const Error &error() const { return m_error; }

private:
    std::optional<T> m_value;
    Error m_error;
};

// Success or the error, for operations without a value.
class [[nodiscard]] Status
{
public:
    Status() = default;
    Status(Error error) : m_failed(true), m_error(std::move(error)) {}
    static Status success() { return {}; }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const Error &error() const { return m_error; }

private:
    bool m_failed = false;
    Error m_error;
};

inline Error makeError(QString message)
{
    return Error(std::move(message));
}

} // namespace tessaro
