// assertion_message.h -- matches the report of a failed assertion exactly, in the same way on
// every platform: GoogleTest's regular expressions are POSIX ones on Linux and a much smaller
// language on Windows, where the report's line also ends in "\r\n" (stderr is a text stream).
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace assertion_message_detail {

class assertion_message_matcher : public ::testing::MatcherInterface<const std::string &> {
  public:
    assertion_message_matcher(std::string condition, std::string file)
        : prefix_("Assertion (" + condition + ") failed in \"" + file + "\" on line ") {}

    bool MatchAndExplain(const std::string &text,
                         ::testing::MatchResultListener * /*listener*/) const override {
        if (text.compare(0, prefix_.size(), prefix_) != 0) return false;
        std::size_t end = prefix_.size();
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        if (end == prefix_.size()) return false;  // no line number
        const std::string line_end = text.substr(end);
#ifdef _WIN32
        return line_end == "\n" || line_end == "\r\n";
#else
        return line_end == "\n";
#endif
    }
    void DescribeTo(std::ostream *os) const override {
        *os << "is the line \"" << prefix_ << "<number>\"";
    }

  private:
    std::string prefix_;
};

}  // namespace assertion_message_detail

// The whole of what a failed Q_ASSERT(condition) in the source file named file (without
// folders or extension) prints: one line, "Assertion (condition) failed in "file" on line N".
inline ::testing::Matcher<const std::string &> assertion_message(const std::string &condition,
                                                                 const std::string &file) {
    return ::testing::MakeMatcher(
        new assertion_message_detail::assertion_message_matcher(condition, file));
}
