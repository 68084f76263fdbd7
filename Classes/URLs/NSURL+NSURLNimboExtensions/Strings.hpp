// SPDX-License-Identifier: Apache-2.0
//
// Strings of a URL. Nil for nil. Those that simplify do with the absolute string what the function of the same
// name in NSString+URLUtilities/Simplifying.hpp does; for a file they answer its standardised path. Any thread
// may ask.
//
//     const NSURL page = NSURL::URLWithString(u"http://me:secret@example.org/a/../b?c=#d"_ns);
//     standardizedStringURL(page);  // "http://me:secret@example.org/b?c=#d"
//     absoluteStringWithoutUserAndPassword(page);  // "http://example.org/a/../b?c=#d"
//     absoluteStringWithHostAndPath(page);  // "http://example.org/a/../b"
#pragma once

#include "platform/Foundation/Flag.hpp"
#include "platform/Foundation/NSURL.hpp"

namespace NIMBO_PUBLIC nimbo {
inline namespace NSURLNimboExtensions {

/// Removes all that names no other resource.
NSString simplifiedStringURL(const NSURL &url);
/// Removes what is asked for.
NSString simplifiedStringURLByRemovingSessionIDs(const NSURL &url, Flag sessionIDs, Flag analytics,
                                                 Flag indexPages, Flag emptyParams, Flag anchors);
/// Removes the session.
NSString stringURLByRemovingSessionIDs(const NSURL &url);
/// Removes where a visitor came from.
NSString stringURLByRemovingAnalytics(const NSURL &url);
/// Removes parameters without a value.
NSString stringURLByRemovingEmptyParams(const NSURL &url);
/// Removes the name of an index page.
NSString stringURLByRemovingIndexPages(const NSURL &url);
/// Removes the anchor; for a file, too, from the absolute string.
NSString stringURLWithoutAnchor(const NSURL &url);

/// The absolute string of `standardizedURL`.
NSString standardizedStringURL(const NSURL &url);
/// The absolute string; for a file its path.
NSString absoluteStringOrPath(const NSURL &url);
/// The absolute string without user and password.
NSString absoluteStringWithoutUserAndPassword(const NSURL &url);
/// The absolute string of scheme, host, port and path alone: without user, password, parameters, query and
/// anchor.
NSString absoluteStringWithHostAndPath(const NSURL &url);

}  // namespace NSURLNimboExtensions
}  // namespace nimbo
