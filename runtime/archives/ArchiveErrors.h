#pragma once

#include <stdexcept>
#include <string>

namespace runtime {

// The error kinds the archive library raises. Callers match on the kind; the messages are fixed texts.

/// A bad argument ("Invalidated archive name :", "Value is too long.", "Archive is Disposed!").
class ArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// An operation or value type the library does not handle ("Not supported type {0}.").
class NotSupportedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// A stored value read as the wrong type.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// No creator registered for an archive kind.
class KeyNotFoundError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

/// A creator asked for an interface it does not make.
class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// A value of another type than the one asked for (a cached archive of another record type).
class InvalidCastError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// A broken runtime precondition ("Method Called required on main thread.").
class AssertionError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// A file that should exist does not.
class FileNotFoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A file operation that failed (open, read, write, flush, rename).
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace runtime
