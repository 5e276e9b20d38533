// What a service's own answer says of itself, as a message shows it: the
// text of an error page (its title), and a service's text made short enough
// for a box. The cadastre's search and the e-filing client both tell their
// services' answers so.
#pragma once

#include <cstddef>
#include <string>

namespace serviceanswer {

// The longest text of a service that a message shows (characters).
constexpr std::size_t kMaxAnswerText = 300;

// The text of a piece of a page: tags left out, the usual entities read,
// blanks and line ends as one blank (UTF-8 stays UTF-8).
std::string PageText(const std::string& html);
// Whether the body is an HTML page; text then receives its title, or its
// text when it has none (UTF-8, blanks collapsed, at most a few times
// kMaxAnswerText).
bool HtmlPageText(const std::string& body, std::string& text);
// A service's text (code page 1250) as a box shows it: control characters,
// line ends and runs of blanks as one blank, no blank at either end, and at
// most kMaxAnswerText characters, a longer text cut and followed by "…".
std::string ShortText(const std::string& text);

}  // namespace serviceanswer
