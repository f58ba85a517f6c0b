// SPDX-License-Identifier: MIT
#include "tests/data/ScriptFlow.h"

#include <set>
#include <utility>

namespace qmdata {

// Loads a script, analyses each line by itself, then follows the paths a run can take and collects
// faults as text. analyseScript keeps info parallel to the script's lines, and the walk relies on
// that to turn line numbers into indexes. flowFaults takes the starts from startLines and gives
// each one a fresh Walker, so a fault reachable from two starts is reported once for each.
AnalysedScript analyseScript(const std::string& name) {
    AnalysedScript s;
    s.script = loadScript(name);
    s.isDemo = name.rfind("demo", 0) == 0;
    for (const auto& l : s.script.lines) s.info.push_back(analyseLine(l));
    return s;
}

std::vector<int> startLines(const AnalysedScript& s) {
    if (s.isDemo) return {1};
    std::vector<int> starts;
    for (size_t i = 0; i < s.info.size(); ++i)
        if (s.info[i].kind == LineKind::Header || s.info[i].kind == LineKind::Page)
            starts.push_back(static_cast<int>(i) + 2);
    return starts;
}

// The slot follows the section number, not the position in the file, and the first matching line
// wins when a header is repeated.
std::vector<int> sectionHeaders(const AnalysedScript& s) {
    std::vector<int> lines(4, 0);
    for (size_t i = 0; i < s.script.lines.size(); ++i) {
        const std::string& l = s.script.lines[i];
        for (int k = 1; k <= 4; ++k)
            if (l.rfind("/com" + std::to_string(k), 0) == 0 && lines[k - 1] == 0) lines[k - 1] = static_cast<int>(i) + 1;
    }
    return lines;
}

namespace {

// A depth-first walk whose state is the line number together with the caption flag, since the same
// line can be right in one mode and a fault in the other.
class Walker {
public:
    explicit Walker(const AnalysedScript& s) : s_(s) {}

    void walk(int start) {
        from_ = start;
        visit(start, !s_.isDemo);
    }
    std::vector<std::string> faults;

private:
    void fault(int n, const std::string& what) {
        faults.push_back(s_.script.name + " line " + std::to_string(n) + " (run from line " +
                         std::to_string(from_) + "): " + what);
    }

    // caption: the run started from an action and no "messagemode" has been read yet.
    void visit(int n, bool caption) {
        while (true) {
            // A state already visited ends this branch, which stops loops of jumps and keeps a
            // fault from being listed twice in one walk.
            if (!seen_.insert({n, caption}).second) return;
            if (n < 1 || n > static_cast<int>(s_.info.size())) {
                fault(n, "the run goes past the end of the script");
                return;
            }
            const LineInfo& li = s_.info[n - 1];
            // Cleared before the line is judged, so "messagemode" already counts for the line that
            // carries it.
            if (li.messagemode) caption = false;
            switch (li.kind) {
            case LineKind::Comment: ++n; continue;
            case LineKind::End: fault(n, "the run reaches an \"end\" line"); return;
            case LineKind::Header:
            case LineKind::Page: fault(n, "the run reaches a section or page line"); return;
            case LineKind::Jump:
                for (int t : li.targets) visit(t, caption);
                // A jump whose condition may fail also goes on with the next line.
                if (li.alwaysTaken()) return;
                ++n;
                continue;
            case LineKind::Choice:
                if (caption) fault(n, "a choice while the answer is still an action caption");
                for (int t : li.targets) visit(t, false);
                // The first caption has no target of its own, so the line below is walked too.
                ++n;
                continue;
            case LineKind::Empty:
            case LineKind::Text:
                if (caption) {
                    // A caption line ends the run whatever end marker it carries.
                    if (li.endsStep()) fault(n, "an end marker on a caption line is never acted on");
                    if (li.text.size() > 1) fault(n, "a caption shows only its first display line");
                    if (li.text.empty()) fault(n, "an empty caption");
                    return;
                }
                // Tested before the goto: on a line that ends the step, the goto is not followed.
                if (li.endsStep()) return;
                if (li.gotoTarget > 0) {
                    n = li.gotoTarget;
                    continue;
                }
                ++n;
                continue;
            }
        }
    }

    const AnalysedScript& s_;
    int from_ = 0;
    std::set<std::pair<int, bool>> seen_;
};

}  // namespace

std::vector<std::string> flowFaults(const AnalysedScript& s) {
    std::vector<std::string> all;
    for (int start : startLines(s)) {
        Walker w(s);
        w.walk(start);
        all.insert(all.end(), w.faults.begin(), w.faults.end());
    }
    return all;
}

}  // namespace qmdata
