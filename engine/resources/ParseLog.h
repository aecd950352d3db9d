#pragma once
// Per-item warnings while parsing one input. A hostile file with a million bad
// entries must not write a million log lines: after a budget, the rest are
// counted and summed up in one line when the parse ends.

#include <string>

namespace fl {

class ParseLog {
public:
    /// `kind` and `name` start every line, e.g. "TMX maps/a.tmx: ...".
    ParseLog(const char* kind, const std::string& name, int budget = 32);
    ~ParseLog();
    ParseLog(const ParseLog&) = delete;
    ParseLog& operator=(const ParseLog&) = delete;

    void warn(const char* format, ...) __attribute__((format(printf, 2, 3)));
    /// Counts against the budget too, but is never hidden: the input is refused.
    void refuse(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int warnings() const { return _written + _hidden; }

private:
    std::string _prefix;
    int _budget;
    int _written = 0;
    int _hidden = 0;
};

}  // namespace fl
