// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/Foundation/Flag.hpp"
#include "platform/Foundation/NSString.hpp"

namespace NIMBO_PUBLIC nimbo {

struct URIParts;

namespace detail {
struct URLStorage;
}
/// Ends the storage of a URL.
template <>
NIMBO_PUBLIC void destroyShared<detail::URLStorage>(ReferenceCounted *storage) noexcept;

/// A URL by RFC 3986, absolute or relative to a base: an immutable handle whose copies share their storage. A
/// default-made one is nil: it tests false, all its parts are nil, and it equals only nil.
///
/// A URL is ASCII, with everything else as escapes; nothing is repaired here. A part is nil when it is not
/// there. Parts are as they are written, escapes included, unless it is said otherwise; those of a relative URL
/// are those of its target.
///
///     http://user:password@host:8080/path/file;parameters?query#fragment
///     |      |                       |
///     |      |                       the path
///     |      the resource specifier begins two units before
///     the scheme
///
/// A handle may be copied and read from any thread; one handle is changed by one.
///
///     const NSURL page = NSURL::URLWithString(u"http://example.org/a/b.html"_ns);
///     const NSURL link = NSURL::URLWithString(u"../c?d#e"_ns, page);
///     link.absoluteString();  // "http://example.org/c?d#e"
///     link.query();  // "d"
class NSURL {
 public:
  NSURL() noexcept = default;

  /// The URL that a string is. Nil when the string is nil, empty, no URL by the grammar (characters that are
  /// not allowed, a "%" without two hexadecimal digits, a port that is no number), or too long: above 16 MiB
  /// or 2^20 segments of a path.
  static NSURL URLWithString(const NSString &string);
  /// A reference to be resolved against a base. The base does not matter when it is nil or the string has a
  /// scheme. An empty string stands for the base without its fragment. Nil as above, and when the base has no
  /// scheme.
  static NSURL URLWithString(const NSString &string, const NSURL &relativeTo);

  /// The URL of a file, with what is not ASCII as escapes of the bytes of its name. A relative path begins at
  /// the working folder; a "~" is a name. That of a folder ends with "/": the disk is asked whether it is one.
  /// Nil when the path is nil, empty or none for the system (U+0000, some lone surrogates).
  static NSURL fileURLWithPath(const NSString &path);
  /// The URL of a file or, when `isDirectory`, a folder, without asking the disk.
  static NSURL fileURLWithPath(const NSString &path, Flag isDirectory);

  /// The whole URL, resolved against the base.
  NSString absoluteString() const;
  /// The string that the URL was made of.
  NSString relativeString() const;
  /// The base that the URL was made with, as a URL without a base; nil when it did not matter.
  NSURL baseURL() const;
  /// The target as a URL without a base; the URL itself when it has none.
  NSURL absoluteURL() const;
  /// The target without "." and ".." in its path; the URL itself when that changes nothing, when it has no
  /// scheme or is opaque.
  NSURL standardizedURL() const;

  /// What stands before the first ":".
  NSString scheme() const;
  /// What follows the scheme and its ":"; all of it when there is no scheme.
  NSString resourceSpecifier() const;
  /// The host; an IPv6 address without its brackets. Nil when empty.
  NSString host() const;
  /// The port; nothing when it is missing, empty or above 65535.
  std::optional<std::uint16_t> port() const;
  /// What precedes the first ":" of the user information.
  NSString user() const;
  /// What follows the first ":" of the user information.
  NSString password() const;
  /// The path with its escapes decoded as UTF-8, without the parameters and without a "/" at its end, unless it
  /// is all of it. As it is written where the escapes are no UTF-8; but a file's path is its path as the system
  /// gives it, whatever the bytes. Nil when the URL is opaque, as "mailto:a@b".
  NSString path() const;
  /// The decoded path with the parameters, which in most names of files are none.
  NSString pathWithParameters() const;
  /// The path with its parameters as they are written, also that of an opaque URL, up to the "?" or "#".
  NSString escapedPath() const;
  /// What follows the first ";" of the path.
  NSString parameterString() const;
  /// What follows the "?", up to the "#".
  NSString query() const;
  /// What follows the "#".
  NSString fragment() const;

  /// Whether the scheme is "file", in any case.
  bool isFileURL() const;
  /// Whether there is a scheme and no "/" follows it: nothing but the scheme tells what the rest means.
  bool isOpaque() const;

  /// Whether this is not nil.
  explicit operator bool() const noexcept { return static_cast<bool>(storage_); }
  /// Whether the strings are equal, and the bases. Two URLs with the same target may differ. Nil equals only
  /// nil.
  bool operator==(const NSURL &other) const;
  /// A hash of the string.
  std::size_t hash() const noexcept;

 private:
  using Storage = detail::URLStorage;

  NSString decodedPath(Flag withParameters) const;
  static NSURL make(NSString relativeString, NSURL base, NSString absoluteString, const URIParts &parts);
  explicit NSURL(SharedPointer<Storage> storage) noexcept : storage_(std::move(storage)) {}

  SharedPointer<Storage> storage_;
};

}  // namespace nimbo
