#include "frame/shown_text.h"

#include <filesystem>

#include "base/cp437.h"

namespace qsopad {

namespace {

std::string hexByte(unsigned char c) {
  static const char kDigits[] = "0123456789ABCDEF";
  return std::string("\\x") + kDigits[c >> 4] + kDigits[c & 15];
}

// The length of the valid UTF-8 sequence at `i`, 0 when there is none (a
// surrogate's form is none).
size_t utf8Length(std::string_view s, size_t i, char32_t& codePoint) {
  codePoint = static_cast<unsigned char>(s[i]);
  if (codePoint < 0x80) return 1;
  size_t n = 0;
  if (!cp437::utf8At(s, i, codePoint, n) || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::string escapedText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t n = utf8Length(text, i, cp);
    const bool control = cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
    if (n == 0 || control) {
      // A control character written as UTF-8 is escaped byte by byte too.
      for (size_t k = 0; k < (n == 0 ? 1 : n); ++k) out += hexByte(static_cast<unsigned char>(text[i + k]));
      i += n == 0 ? 1 : n;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string shownPath(const std::string& hostPath) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path p = fs::absolute(hostPath, ec);
  if (ec) return escapedText(hostPath);  // the current directory is gone: as it was given
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return escapedText(s);
}

std::string fitText(const std::string& message, size_t width) {
  // What is left of a path at the least: its start, "..." and its end.
  constexpr size_t kShortest = 16;
  std::string text = message;
  while (text.size() > width) {
    size_t best = std::string::npos, bestLen = 0;
    for (size_t i = 0; i < text.size();) {
      const size_t end = std::min(text.find(' ', i), text.size());
      const std::string_view word(text.data() + i, end - i);
      if (word.find('/') != std::string_view::npos && word.size() > bestLen) best = i, bestLen = word.size();
      i = end + 1;
    }
    if (best == std::string::npos || bestLen <= kShortest) break;
    const size_t over = text.size() - width;
    const size_t keep = std::max(kShortest, bestLen > over ? bestLen - over : 0) - 3;
    // The end of a path names the file: it keeps the larger part.
    const size_t head = keep / 3, tail = keep - head;
    text = text.substr(0, best + head) + "..." + text.substr(best + bestLen - tail);
  }
  return text.substr(0, width);
}

std::vector<std::string> breakAtBlanks(const std::string& text, size_t width, size_t rows) {
  std::vector<std::string> out;
  size_t at = text.find_first_not_of(' ');
  while (at != std::string::npos && out.size() < rows) {
    size_t end = at + width;
    if (end >= text.size()) {
      end = text.size();
    } else if (text[end] != ' ') {
      // Back to the blank before the word that would be cut, if there is one.
      const size_t blank = text.rfind(' ', end);
      if (blank != std::string::npos && blank > at) end = blank;
    }
    std::string row = text.substr(at, end - at);
    row.erase(row.find_last_not_of(' ') + 1);
    out.push_back(row);
    at = text.find_first_not_of(' ', end);
  }
  return out;
}

EscapingLines::int_type EscapingLines::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  if (ch != '\n') {
    line_ += ch;
    return c;
  }
  const std::string shown = escapedText(line_) + '\n';
  line_.clear();
  return target_->sputn(shown.data(), static_cast<std::streamsize>(shown.size())) ==
                 static_cast<std::streamsize>(shown.size())
             ? c
             : traits_type::eof();
}

int EscapingLines::sync() { return target_->pubsync(); }

void EscapingLines::finish() {
  if (!line_.empty()) {
    const std::string shown = escapedText(line_);
    line_.clear();
    target_->sputn(shown.data(), static_cast<std::streamsize>(shown.size()));
  }
  target_->pubsync();
}

}  // namespace qsopad
