#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

namespace runtime {

// The error kinds the backup library puts into its results. The messages are fixed texts.

/// The user could not be signed in to the store ("<platform> authenticate failed.").
class AuthenticationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Something the store needs is missing ("SavedGame client is null.").
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A store request that ended with a failure status, or a backup that cannot be used.
class BackupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T = void>
class BackupRequestResult;

/// The outcome of a backup-service operation. Operations never throw to their caller: every error,
/// an unexpected one included, ends up in Exception.
template <>
class BackupRequestResult<void> {
public:
    /// The error that ended the operation; empty on success.
    std::exception_ptr Exception;

    bool Success() const noexcept { return !Exception; }
    /// The error's message (possibly empty); nothing on success.
    std::optional<std::string> ExceptionMessage() const {
        if (!Exception) {
            return std::nullopt;
        }
        try {
            std::rethrow_exception(Exception);
        } catch (const std::exception& e) {
            return std::string(e.what());
        } catch (...) {
            return std::string();
        }
    }
};

/// A result with the operation's payload, which may be absent on success (see each store).
template <class T>
class BackupRequestResult : public BackupRequestResult<void> {
public:
    std::optional<T> Data;
};

} // namespace runtime
