#pragma once

#include "app/script/ScriptActions.h"
#include "app/script/ScriptControlLocator.h"
#include "app/script/ScriptDeviceMemory.h"
#include "app/script/ScriptLine.h"
#include "ui/DialogAnswerer.h"
#include "ui/EventLoop.h"
#include "ui/WindowHandle.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

// Plays a parsed script on the running program, on the UI thread: it waits
// until the main window is shown, then runs the lines one by one, each on a
// timer of the event loop of its own, so the loop never blocks (a wait is a
// timer; a wait-for looks again every kPollMs until its limit). It answers
// message boxes and file dialogs with the answers the script prepared; one
// that appears without an answer fails the run. A line whose action opens a
// modal window (and so runs its loop) counts as done once that loop runs:
// the next lines play inside it. The first line that does
// not hold ends the run; the end of the lines or "quit" ends it too, and the
// player then asks the program to end.
class ScriptPlayer : public ui::DialogAnswerer {
public:
    static constexpr uint32_t kPollMs = 20;
    // How long the main window may take to appear.
    static constexpr uint32_t kWindowLimitMs = 60000;
    // How long a menu may take to open.
    static constexpr uint32_t kMenuLimitMs = 5000;

    struct Services {
        ui::WindowHandle mainWindow;
        // Saves the main window as a PNG; false when it cannot be written.
        std::function<bool(const std::string& path)> screenshot;
        // Ends the program (closes the main window).
        std::function<void()> endProgram;
        // Told the failure, once, as it happens: where and what was found.
        std::function<void(const std::string& text)> report;
        // The simulated devices (--demo); without them the memory and
        // notification lines fail.
        ScriptDeviceMemory* devices = nullptr;
        // Gives an event to the input hook; false when no capture runs.
        std::function<bool(const ScriptHookInput& input)> hookInput = nullptr;
    };

    // scriptName names the script in the report.
    ScriptPlayer(std::string scriptName, std::vector<ScriptLine> lines, Services services);
    ~ScriptPlayer() override;
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    // Installs the player as the dialog answerer and starts waiting for the
    // main window.
    void Start();
    // The program's loop has ended: a run that has not finished fails at the
    // line it was on.
    void ProgramEnded();

    bool IsFinished() const { return finished_; }
    // 0: every line ran and held; 1: a line failed.
    int ExitCode() const { return failed_ ? 1 : 0; }

    BoxAnswer AnswerMessageBox(std::string_view text) override;
    ui::FileDialogResult AnswerFileDialog(bool save) override;

private:
    template <class Answer>
    struct Prepared {
        const ScriptLine* line;
        Answer answer;
    };

    void After(uint32_t ms, std::function<void()> step);
    void WaitForWindow(uint64_t since);
    void RunNextLine();
    ScriptOutcome Perform(const ScriptLine& line);
    ScriptOutcome Select(const ScriptLine& line, ui::Control& control, bool selected);
    void PollWaitFor(const ScriptLine& line, uint64_t deadline);
    void PollMenu(const ScriptLine& line, uint64_t deadline);
    ScriptOutcome CheckNow(const ScriptLine& line);
    ScriptOutcome CheckMemory(const ScriptLine& line);
    ScriptOutcome Simulate(const ScriptLine& line);
    void LineDone();
    void MoveOnFromModal(size_t index);
    void Fail(const ScriptLine* line, const std::string& found);
    void Finish();
    void StopTimers();

    const std::string scriptName_;
    const std::vector<ScriptLine> lines_;
    Services services_;
    ScriptControlLocator locator_;
    std::vector<ui::EventLoop::TimerId> timers_;
    size_t next_ = 0;
    const ScriptLine* current_ = nullptr;
    bool lineDone_ = true;
    // Lines whose action has not returned yet (innermost last), and those of
    // them the script has gone on from because they opened a modal window.
    std::vector<size_t> performing_;
    std::vector<size_t> movedOn_;
    bool started_ = false;
    bool windowUp_ = false;
    bool finished_ = false;
    bool failed_ = false;
    std::deque<Prepared<BoxAnswer>> boxAnswers_;
    std::deque<Prepared<ui::FileDialogResult>> fileAnswers_;
};
