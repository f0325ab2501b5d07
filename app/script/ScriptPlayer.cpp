/*
 * Plays parsed script lines against the running program, one step per event-loop timer. Start
 * installs the player as the dialog answerer and polls until the main window is up; RunNextLine
 * then takes the lines in order, and each ends either through LineDone, which queues the next
 * line, or through Fail, which reports and calls Finish. A line that opens a modal window keeps
 * running inside that window's nested loop, so a timer set before Perform moves the script on
 * while Perform has not yet returned. Answer and File lines queue replies that AnswerMessageBox
 * and AnswerFileDialog take in order, and Finish fails the run if any are left unused.
 */
#include "app/script/ScriptPlayer.h"

#include "app/script/ScriptChecks.h"
#include "ui/MenuWindow.h"
#include "ui/Option.h"
#include "ui/PaintManager.h"
#include "ui/Platform.h"
#include "ui/ResourceManager.h"
#include "ui/WindowImplBase.h"
#include "ui/WindowRegistry.h"

#include <algorithm>
#include <filesystem>

namespace {

// The event loop of the current platform, or nullptr when no platform is current.
ui::EventLoop* Loop()
{
    ui::Platform* platform = ui::Platform::Current();
    return platform ? &platform->Loop() : nullptr;
}

// The open menu the user sees, or nullptr.
ui::MenuWindow* OpenMenu()
{
    // Returns the first visible MenuWindow in the registry's order; hidden menus are passed over.
    for (ui::WindowHandle handle : ui::WindowRegistry::Instance().AllWindows())
        if (auto* menu = dynamic_cast<ui::MenuWindow*>(ui::WindowRegistry::Instance().Find(handle));
            menu && menu->IsVisible())
            return menu;
    return nullptr;
}

// Any word other than yes, no or ok, an empty one included, answers Cancel.
ui::DialogAnswerer::BoxAnswer BoxAnswerOf(const std::string& word)
{
    if (word == "yes")
        return ui::DialogAnswerer::BoxAnswer::Yes;
    if (word == "no")
        return ui::DialogAnswerer::BoxAnswer::No;
    if (word == "ok")
        return ui::DialogAnswerer::BoxAnswer::Ok;
    return ui::DialogAnswerer::BoxAnswer::Cancel;
}

} // namespace

ScriptPlayer::ScriptPlayer(std::string scriptName, std::vector<ScriptLine> lines, Services services)
    : scriptName_(std::move(scriptName)), lines_(std::move(lines)), services_(std::move(services)),
      locator_(services_.mainWindow)
{
}

// Pending step lambdas capture this, so their timers are stopped here; the answerer is removed
// only if it is still this player.
ScriptPlayer::~ScriptPlayer()
{
    StopTimers();
    if (ui::DialogAnswerer::Current() == this)
        ui::DialogAnswerer::Install(nullptr);
}

// Runs at most once, and not at all without an event loop. The first step goes through a zero
// timer, so Start returns before anything runs; `since` anchors the kWindowLimitMs timeout.
void ScriptPlayer::Start()
{
    ui::EventLoop* loop = Loop();
    if (started_ || !loop)
        return;
    started_ = true;
    ui::DialogAnswerer::Install(this);
    const uint64_t since = loop->NowMs();
    After(0, [this, since] { WaitForWindow(since); });
}

// Each step runs once: its timer stops itself and drops its id from timers_ before calling step,
// so StopTimers never sees a spent id. The id sits in a shared_ptr because the lambda is built
// before StartTimer returns it.
void ScriptPlayer::After(uint32_t ms, std::function<void()> step)
{
    ui::EventLoop* loop = Loop();
    if (!loop)
        return;
    // A timer of its own for every step: a step that runs a nested loop (a
    // modal window) does not keep the next step from running inside it.
    auto id = std::make_shared<ui::EventLoop::TimerId>(0);
    *id = loop->StartTimer(ms, [this, id, step = std::move(step)] {
        Loop()->StopTimer(*id);
        std::erase(timers_, *id);
        step();
    });
    // Recorded so StopTimers can cancel a step that has not run yet.
    timers_.push_back(*id);
}

void ScriptPlayer::StopTimers()
{
    if (ui::EventLoop* loop = Loop())
        for (ui::EventLoop::TimerId id : timers_)
            loop->StopTimer(id);
    timers_.clear();
}

// Polls every kPollMs until the main window is visible and has painted once. A missing window
// fails at once; the timeout message gives whole seconds, kWindowLimitMs / 1000 rounded down.
void ScriptPlayer::WaitForWindow(uint64_t since)
{
    if (finished_)
        return;
    ui::WindowImplBase* window = ui::WindowRegistry::Instance().Find(services_.mainWindow);
    if (!window) {
        Fail(nullptr, "the main window is gone before the script started");
        return;
    }
    // windowUp_ lets ProgramEnded tell an early end from one during the script.
    if (window->IsVisible() && window->GetPaintManager().HasPainted()) {
        windowUp_ = true;
        After(0, [this] { RunNextLine(); });
        return;
    }
    if (Loop()->NowMs() - since >= kWindowLimitMs) {
        Fail(nullptr, "the main window did not appear within " + std::to_string(kWindowLimitMs / 1000) + " s");
        return;
    }
    After(kPollMs, [this, since] { WaitForWindow(since); });
}

// Fires on the timer RunNextLine sets before Perform. If Perform has returned, the index has left
// performing_ and nothing happens. Otherwise Perform is blocked in a modal loop: the index goes to
// movedOn_ so RunNextLine does not finish the line a second time, and the next line is queued now,
// inside that loop.
void ScriptPlayer::MoveOnFromModal(size_t index)
{
    // Still performing: the line runs a nested loop, which runs this timer.
    if (finished_ || std::find(performing_.begin(), performing_.end(), index) == performing_.end())
        return;
    movedOn_.push_back(index);
    LineDone();
}

// The next line goes through a zero timer, so the current call stack unwinds before it starts.
void ScriptPlayer::LineDone()
{
    lineDone_ = true;
    if (!finished_)
        After(0, [this] { RunNextLine(); });
}

// Takes one line per call. Wait, WaitFor, WaitMemory and Menu return at once and end later through
// their own timers; Quit finishes now; every other command is performed synchronously below.
void ScriptPlayer::RunNextLine()
{
    if (finished_)
        return;
    if (next_ == lines_.size()) {
        Finish();
        return;
    }
    // current_ points into lines_, which must not change while playing; Fail and the dialog
    // answers use it.
    const ScriptLine& line = lines_[next_++];
    current_ = &line;
    lineDone_ = false;
    switch (line.command) {
    case ScriptCommand::Wait:
        After(static_cast<uint32_t>(line.value), [this] { LineDone(); });
        return;
    case ScriptCommand::WaitFor:
    case ScriptCommand::WaitMemory:
        // The deadline is now plus the line's value; a value of 2000 at a clock of 10000 gives
        // 12000.
        PollWaitFor(line, Loop()->NowMs() + static_cast<uint64_t>(line.value));
        return;
    case ScriptCommand::Menu:
        // Without a menu open, the tray icon's menu: a right click on it.
        if (!OpenMenu())
            ui::PostMessage(services_.mainWindow, ui::Msg::TrayCallback, 0, ui::Msg::RightButtonUp);
        // A menu opened by the line before still counts; the tray click is posted only when none
        // is open.
        PollMenu(line, Loop()->NowMs() + kMenuLimitMs);
        return;
    case ScriptCommand::Quit:
        lineDone_ = true;
        Finish();
        return;
    default:
        break;
    }
    // A line that opens a modal window (a click on "setbtn") returns only
    // when the window has closed; the script goes on inside its loop.
    const size_t index = next_ - 1;
    // performing_ works as a stack: a modal loop can start the next line's Perform inside this
    // one, and inner calls return first, so pop_back removes this line's index.
    performing_.push_back(index);
    After(kPollMs, [this, index] { MoveOnFromModal(index); });
    const ScriptOutcome outcome = Perform(line);
    performing_.pop_back();
    // When moved on, the next line is already queued, so only a failure is left to report.
    const bool movedOn = std::erase(movedOn_, index) > 0;
    // A message box or dialog without an answer may have failed the run meanwhile.
    if (finished_)
        return;
    if (movedOn) {
        if (!outcome.ok)
            Fail(&line, outcome.found);
        return;
    }
    if (!outcome.ok) {
        Fail(&line, outcome.found);
        return;
    }
    LineDone();
}

// Commands that need no control return before the locator runs; Answer and File only queue replies
// for a later dialog.
ScriptOutcome ScriptPlayer::Perform(const ScriptLine& line)
{
    switch (line.command) {
    case ScriptCommand::Answer:
        boxAnswers_.push_back({&line, BoxAnswerOf(line.text)});
        return {};
    case ScriptCommand::File: {
        ui::FileDialogResult answer;
        if (!line.cancel) {
            std::error_code ignored;
            // A relative path is made absolute against the current directory; if that fails, the
            // error_code overload yields an empty path.
            answer = {true, std::filesystem::absolute(line.text, ignored).string()};
        }
        fileAnswers_.push_back({&line, answer});
        return {};
    }
    case ScriptCommand::Screenshot:
        // A missing screenshot service and one returning false both fail the line.
        if (!services_.screenshot || !services_.screenshot(line.text))
            return ScriptOutcome::Fail(line.text + " cannot be written");
        return {};
    case ScriptCommand::Expect:
    case ScriptCommand::ExpectMemory:
        return CheckNow(line);
    case ScriptCommand::Hook:
        if (!services_.hookInput || !services_.hookInput(line.hook))
            return ScriptOutcome::Fail("the input hook runs no capture");
        return {};
    case ScriptCommand::SimSet:
    case ScriptCommand::SimNotify:
        return Simulate(line);
    default:
        break;
    }
    const ScriptControlLocator::Match match = locator_.Find(line.control);
    if (!match.control)
        return ScriptOutcome::Fail(match.problem);
    ui::Control& control = *match.control;
    const std::string label = line.control.Spelled();
    switch (line.command) {
    case ScriptCommand::Click:
        return ScriptActions::Click(control, label);
    case ScriptCommand::Select:
    case ScriptCommand::Unselect:
        return Select(line, control, line.command == ScriptCommand::Select);
    case ScriptCommand::Value:
        return ScriptActions::SetValue(control, label, line.value);
    case ScriptCommand::Text:
        return ScriptActions::TypeText(control, label, line.text);
    case ScriptCommand::Item:
        return ScriptActions::ChooseItem(control, label, line.value);
    case ScriptCommand::Key:
        return ScriptActions::PressKey(control, label, line.key);
    // Both controls must be found; the target is looked up only after the source.
    case ScriptCommand::Drag: {
        const ScriptControlLocator::Match target = locator_.Find(line.target);
        if (!target.control)
            return ScriptOutcome::Fail(target.problem);
        return ScriptActions::Drag(control, label, *target.control, line.target.Spelled());
    }
    default:
        return ScriptOutcome::Fail("a command the player does not know");
    }
}

// Clicks only when the state differs, so selecting a selected option succeeds untouched. After the
// click the option is looked up again by name before its state is read, since the click may have
// removed it.
ScriptOutcome ScriptPlayer::Select(const ScriptLine& line, ui::Control& control, bool selected)
{
    const std::string label = line.control.Spelled();
    auto* option = dynamic_cast<ui::Option*>(&control);
    if (!option)
        return ScriptOutcome::Fail(label + " is no option or check box");
    if (option->IsSelected() == selected)
        return {};
    ScriptOutcome clicked = ScriptActions::Click(control, label);
    if (!clicked.ok)
        return clicked;
    if (!locator_.StillThere(option, line.control.name))
        return ScriptOutcome::Fail(label + " is gone after the click");
    if (option->IsSelected() != selected)
        return ScriptOutcome::Fail(label + (selected ? " stays unselected" : " stays selected") + " when clicked");
    return {};
}

ScriptOutcome ScriptPlayer::CheckNow(const ScriptLine& line)
{
    if (line.command == ScriptCommand::ExpectMemory || line.command == ScriptCommand::WaitMemory)
        return CheckMemory(line);
    const ScriptControlLocator::Match match = locator_.Find(line.control);
    if (!match.control)
        return ScriptOutcome::Fail(match.problem);
    return ScriptChecks::Check(line, *match.control, line.control.Spelled());
}

namespace {

// Two upper-case hex digits per byte, spaces between: {0x0A, 0xFF} gives "0A FF", no bytes give an
// empty string.
std::string HexText(const std::vector<uint8_t>& bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t byte : bytes) {
        if (!text.empty())
            text += ' ';
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

} // namespace

// Reads as many bytes as the expected pattern holds. Without anythingBut the line fails when they
// differ; with it, when they match.
ScriptOutcome ScriptPlayer::CheckMemory(const ScriptLine& line)
{
    if (!services_.devices)
        return ScriptOutcome::Fail("no simulated devices (the program runs without --demo)");
    const ScriptMemoryRef& place = line.memory;
    std::vector<uint8_t> bytes;
    if (std::string problem = services_.devices->Read(place, place.bytes.size(), bytes); !problem.empty())
        return ScriptOutcome::Fail(problem);
    if ((bytes == place.bytes) == place.anythingBut)
        return ScriptOutcome::Fail(place.device + "'s " + place.region + " memory at " + std::to_string(place.offset) +
                                   " holds " + HexText(bytes));
    return {};
}

// SimSet writes line.memory; SimNotify sends the line's value, cut to 16 bits, to the named
// device.
ScriptOutcome ScriptPlayer::Simulate(const ScriptLine& line)
{
    if (!services_.devices)
        return ScriptOutcome::Fail("no simulated devices (the program runs without --demo)");
    std::string problem = line.command == ScriptCommand::SimSet
                              ? services_.devices->Set(line.memory)
                              : services_.devices->Notify(line.memory.device, static_cast<uint16_t>(line.value));
    if (!problem.empty())
        return ScriptOutcome::Fail(problem);
    return {};
}

// Checks at once, then every kPollMs until the deadline; the failure quotes the last check's
// finding. The line is captured by reference, which holds while lines_ is unchanged.
void ScriptPlayer::PollWaitFor(const ScriptLine& line, uint64_t deadline)
{
    if (finished_)
        return;
    const ScriptOutcome outcome = CheckNow(line);
    if (outcome.ok) {
        LineDone();
        return;
    }
    if (Loop()->NowMs() >= deadline) {
        Fail(&line, "after " + std::to_string(line.value) + " ms, " + outcome.found);
        return;
    }
    After(kPollMs, [this, &line, deadline] { PollWaitFor(line, deadline); });
}

// Only the menu's appearance is waited for: once a menu is open, a missing item fails at once, and
// the item is clicked once.
void ScriptPlayer::PollMenu(const ScriptLine& line, uint64_t deadline)
{
    if (finished_)
        return;
    ui::MenuWindow* menu = OpenMenu();
    if (!menu) {
        if (Loop()->NowMs() >= deadline)
            Fail(&line, "no menu opened within " + std::to_string(kMenuLimitMs) + " ms");
        else
            After(kPollMs, [this, &line, deadline] { PollMenu(line, deadline); });
        return;
    }
    ui::PaintManager& manager = menu->GetPaintManager();
    ui::Control* item = manager.GetRoot() ? manager.FindSubControlByName(manager.GetRoot(), line.text) : nullptr;
    if (!item) {
        Fail(&line, "the open menu has no item " + line.text);
        return;
    }
    const ScriptOutcome clicked = ScriptActions::Click(*item, line.text);
    // The click may have let the script run on and end, and then nothing more is reported.
    if (finished_)
        return;
    if (!clicked.ok) {
        Fail(&line, clicked.found);
        return;
    }
    LineDone();
}

// Called when a message box shows; prepared answers are taken in order. An empty boxText matches
// any box, otherwise the box must say it as written or translated. A mismatch still uses up the
// answer, fails the run and answers Cancel.
ui::DialogAnswerer::BoxAnswer ScriptPlayer::AnswerMessageBox(std::string_view text)
{
    if (boxAnswers_.empty()) {
        Fail(current_, "a message box appeared without a prepared answer: \"" + std::string(text) + "\"");
        return BoxAnswer::Cancel;
    }
    const Prepared<BoxAnswer> prepared = boxAnswers_.front();
    boxAnswers_.pop_front();
    const std::string& expected = prepared.line->boxText;
    if (!expected.empty() && text != expected && text != ui::ResourceManager::Instance().Translate(expected)) {
        // Another question than the script meant: it is not answered.
        Fail(prepared.line, "the message box said \"" + std::string(text) + "\"");
        return BoxAnswer::Cancel;
    }
    return prepared.answer;
}

// File answers are not checked against the dialog; without one the run fails and a default result
// is returned.
ui::FileDialogResult ScriptPlayer::AnswerFileDialog(bool save)
{
    if (fileAnswers_.empty()) {
        Fail(current_, std::string("a file dialog (") + (save ? "save" : "open") +
                           ") appeared without a prepared answer");
        return {};
    }
    const ui::FileDialogResult answer = fileAnswers_.front().answer;
    fileAnswers_.pop_front();
    return answer;
}

// Only the first failure is reported, as "name:12: source" with the finding on a second line, or
// "name: finding" when no line is given.
void ScriptPlayer::Fail(const ScriptLine* line, const std::string& found)
{
    if (finished_)
        return;
    failed_ = true;
    if (services_.report) {
        std::string text = scriptName_ + ":";
        if (line)
            text += std::to_string(line->lineNumber) + ": " + line->source + "\n  found: " + found;
        else
            text += " " + found;
        services_.report(text);
    }
    Finish();
}

// Unused answers turn a successful end into a failure through Fail, which calls Finish again with
// failed_ set, so this runs at most twice. Message boxes are checked first, so one leftover is
// reported.
void ScriptPlayer::Finish()
{
    if (finished_)
        return;
    // An answer nothing asked for means the box the script expected never came.
    if (!failed_ && !boxAnswers_.empty()) {
        Fail(boxAnswers_.front().line, "no message box asked for this answer");
        return;
    }
    if (!failed_ && !fileAnswers_.empty()) {
        Fail(fileAnswers_.front().line, "no file dialog asked for this answer");
        return;
    }
    finished_ = true;
    StopTimers();
    if (ui::DialogAnswerer::Current() == this)
        ui::DialogAnswerer::Install(nullptr);
    if (services_.endProgram)
        services_.endProgram();
}

// Called when the program ends by itself; endProgram is cleared so Finish does not end it again.
// The failure names the first applicable cause; otherwise the end is normal, though Finish still
// checks for unused answers.
void ScriptPlayer::ProgramEnded()
{
    if (finished_)
        return;
    // Nothing can run any more.
    services_.endProgram = nullptr;
    if (!windowUp_)
        Fail(nullptr, "the program ended before its main window appeared");
    else if (current_ && !lineDone_)
        Fail(current_, "the program ended while this line ran");
    else if (next_ < lines_.size())
        Fail(&lines_[next_], "the program ended before this line ran");
    else
        Finish();
}
