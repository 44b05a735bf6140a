// Q_assert.h -- invariant checks that report the failed condition and end the process.
#pragma once

// Prints "Assertion (<condition>) failed in "<file>" on line <line>" to stderr, shows the
// same text in a message box captioned "Assertion Failure" where a display is up, and
// aborts. Never returns.
[[noreturn]] void Q_assertion_failed(const char *condition, const char *file, int line);

// The source file's name without its folders and its extension ("Q_graphics_library").
consteval const char *Q_source_name_start(const char *path) {
    const char *start = path;
    for (const char *p = path; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\') start = p + 1;
    }
    return start;
}

// Copies the base name of a path, without its extension, into a fixed buffer at compile time.
struct Q_source_name {
    char text[64];
    consteval explicit Q_source_name(const char *path) : text{} {
        const char *start = Q_source_name_start(path);
        int n = 0;
        while (start[n] != '\0' && start[n] != '.' && n < 63) {
            text[n] = start[n];
            ++n;
        }
        text[n] = '\0';
    }
};

#define Q_ASSERT(condition)                                                     \
    do {                                                                        \
        if (!(condition)) {                                                     \
            static constexpr Q_source_name q_assert_file_name_{__FILE__};       \
            Q_assertion_failed(#condition, q_assert_file_name_.text, __LINE__); \
        }                                                                       \
    } while (0)
