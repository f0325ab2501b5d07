/*
 * Turns named attributes, given as strings, into control properties. SetAttribute matches the name
 * without regard to case and parses the value through Assign, which writes the target only when
 * parsing succeeds. The control is repainted only when the attribute was applied. Alignment words
 * go through ParseAlign, which edits a copy of the current text style bit by bit. A "style"
 * attribute expands to a stored attribute list that is applied recursively; a thread-local stack
 * of style names in progress, pushed and popped by AppliedStyle, refuses a style that reaches
 * itself again.
 */
#include "base/Trace.h"
#include "ui/AttributeValue.h"
#include "ui/Control.h"
#include "ui/FontInfo.h"
#include "ui/PaintManager.h"
#include "ui/ResourceManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ui {

namespace {

// "left", "center", "right", "top", "vcenter", "bottom", "wordbreak",
// "endellipsis", "singleline", separated by blanks, commas or '|'.
std::optional<unsigned> ParseAlign(std::string_view text, unsigned style)
{
    // The style passed in is a copy, and a rejected word returns before the caller stores
    // anything, so a bad value leaves the control's style as it was.
    size_t start = 0;
    bool any = false;
    // The loop runs once past the last separator so that the final word is read; setting start to
    // size() + 1 ends it.
    while (start <= text.size()) {
        size_t end = text.find_first_of(" ,|", start);
        std::string_view word = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // For "center|vcenter" the first pass reads "center" and moves start past the '|', the
        // second reads "vcenter", and the third stops the loop.
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        // Runs of separators such as ", " give empty words, which are skipped rather than refused.
        if (word.empty())
            continue;
        any = true;
        // Left and top have no bits of their own: choosing them only clears their mask, so the
        // last horizontal or vertical word wins.
        if (EqualsNoCase(word, "left"))
            style &= ~TextStyle::HorizontalMask;
        else if (EqualsNoCase(word, "center") || EqualsNoCase(word, "centre"))
            style = (style & ~TextStyle::HorizontalMask) | TextStyle::Center;
        else if (EqualsNoCase(word, "right"))
            style = (style & ~TextStyle::HorizontalMask) | TextStyle::Right;
        else if (EqualsNoCase(word, "top"))
            style &= ~TextStyle::VerticalMask;
        else if (EqualsNoCase(word, "vcenter") || EqualsNoCase(word, "vcentre"))
            style = (style & ~TextStyle::VerticalMask) | TextStyle::VCenter;
        else if (EqualsNoCase(word, "bottom"))
            style = (style & ~TextStyle::VerticalMask) | TextStyle::Bottom;
        else if (EqualsNoCase(word, "wordbreak"))
            style = (style & ~TextStyle::SingleLine) | TextStyle::WordBreak;
        else if (EqualsNoCase(word, "endellipsis"))
            style |= TextStyle::EndEllipsis;
        else if (EqualsNoCase(word, "singleline"))
            style = (style & ~TextStyle::WordBreak) | TextStyle::SingleLine;
        else
            return std::nullopt;
    }
    // A value made only of separators, or an empty one, names nothing and is refused.
    if (!any)
        return std::nullopt;
    return style;
}

// Parser returns something testable and dereferenceable, such as an optional; on failure `target`
// keeps its old value.
template <class T, class Parser>
bool Assign(T& target, std::string_view value, Parser parse)
{
    auto parsed = parse(value);
    if (!parsed)
        return false;
    target = *parsed;
    return true;
}

// The styles being applied on this thread, outermost first. A style whose
// attributes name itself, directly or through other styles, would recurse
// until the stack ran out; such a name is refused instead.
thread_local std::vector<std::string> stylesApplied;

// Scoped guard: the name stays on the stack exactly as long as the guard lives, so an early return
// or exception still pops it.
class AppliedStyle {
public:
    explicit AppliedStyle(std::string_view name) { stylesApplied.emplace_back(name); }
    ~AppliedStyle() { stylesApplied.pop_back(); }
    AppliedStyle(const AppliedStyle&) = delete;
    AppliedStyle& operator=(const AppliedStyle&) = delete;
};

// Exact comparison against every name in progress, so nesting depth only costs a linear scan.
bool IsBeingApplied(std::string_view name)
{
    return std::find(stylesApplied.begin(), stylesApplied.end(), name) != stylesApplied.end();
}

} // namespace

// Answers false for an unknown name or an unparsable value; in both cases nothing is invalidated.
bool Control::SetAttribute(std::string_view name, std::string_view value)
{
    // Attribute names match without regard to case, so "BkColor" and "bkcolor" are the same.
    auto is = [&](const char* key) { return EqualsNoCase(name, key); };
    // Copied once for the setters and fields that keep a std::string; the parsers read the view.
    const std::string text(value);
    // Stays true for plain text attributes, which cannot fail.
    bool ok = true;

    if (is("name"))
        SetName(text);
    else if (is("text"))
        SetText(text);
    else if (is("resourcetext")) {
        // The parsed flag goes to a local first so that a bad value calls no setter at all.
        bool on = false;
        if ((ok = Assign(on, value, ParseBool)))
            SetResourceText(on);
    } else if (is("tooltip"))
        SetToolTip(text);
    else if (is("tooltiptitle"))
        SetToolTipTitle(text);
    else if (is("userdata"))
        SetUserData(text);
    else if (is("virtualwnd"))
        virtualWnd_ = text;
    else if (is("visible")) {
        bool on = true;
        if ((ok = Assign(on, value, ParseBool)))
            SetVisible(on);
    } else if (is("enabled")) {
        bool on = true;
        if ((ok = Assign(on, value, ParseBool)))
            SetEnabled(on);
    } else if (is("mouse")) {
        bool on = true;
        if ((ok = Assign(on, value, ParseBool)))
            SetMouseEnabled(on);
    } else if (is("keyboard"))
        ok = Assign(keyboardEnabled_, value, ParseBool);
    else if (is("menu"))
        ok = Assign(contextMenu_, value, ParseBool);
    else if (is("width") || is("height") || is("minwidth") || is("minheight") || is("maxwidth") || is("maxheight")) {
        int v = 0;
        // A value that parses but is negative also fails, and no setter is called.
        if ((ok = Assign(v, value, ParseInt) && v >= 0)) {
            if (is("width"))
                SetFixedWidth(v);
            else if (is("height"))
                SetFixedHeight(v);
            else if (is("minwidth"))
                SetMinWidth(v);
            else if (is("minheight"))
                SetMinHeight(v);
            else if (is("maxwidth"))
                SetMaxWidth(v);
            else
                SetMaxHeight(v);
        }
    } else if (is("padding")) {
        Rect r;
        if ((ok = Assign(r, value, ParseRect)))
            SetPadding(r);
    } else if (is("float")) {
        bool on = false;
        if ((ok = Assign(on, value, ParseBool)))
            SetFloat(on);
    } else if (is("pos")) {
        Rect r;
        if ((ok = Assign(r, value, ParseRect))) {
            SetFloatPos(r);
            // A float position fills in a fixed size only where none is set: pos="10,10,110,40"
            // with no width or height gives a fixed width of 100 and height of 30, while an
            // earlier width keeps its own value.
            if (fixedWidth_ == 0 && r.right > r.left)
                fixedWidth_ = r.Width();
            if (fixedHeight_ == 0 && r.bottom > r.top)
                fixedHeight_ = r.Height();
        }
    } else if (is("bkcolor"))
        ok = Assign(bkColor_, value, ParseColour);
    else if (is("hotbkcolor"))
        ok = Assign(hotBkColor_, value, ParseColour);
    else if (is("pushedbkcolor"))
        ok = Assign(pushedBkColor_, value, ParseColour);
    else if (is("selectedbkcolor"))
        ok = Assign(selectedBkColor_, value, ParseColour);
    else if (is("disabledbkcolor"))
        ok = Assign(disabledBkColor_, value, ParseColour);
    else if (is("forecolor"))
        ok = Assign(foreColor_, value, ParseColour);
    else if (is("bordercolor"))
        ok = Assign(borderColor_, value, ParseColour);
    else if (is("focusbordercolor"))
        ok = Assign(focusBorderColor_, value, ParseColour);
    else if (is("bordersize")) {
        int v = 0;
        if ((ok = Assign(v, value, ParseInt) && v >= 0))
            SetBorderSize(v);
    } else if (is("borderround"))
        ok = Assign(borderRound_, value, ParseSize);
    else if (is("bkimage"))
        SetBkImage(text);
    else if (is("foreimage"))
        SetForeImage(text);
    else if (is("normalimage"))
        normalImage_ = text;
    else if (is("hotimage"))
        hotImage_ = text;
    else if (is("pushedimage"))
        pushedImage_ = text;
    else if (is("focusedimage"))
        focusedImage_ = text;
    else if (is("disabledimage"))
        disabledImage_ = text;
    else if (is("selectedimage"))
        selectedImage_ = text;
    else if (is("selectedhotimage"))
        selectedHotImage_ = text;
    else if (is("selectedpushedimage"))
        selectedPushedImage_ = text;
    else if (is("textcolor"))
        ok = Assign(textColor_, value, ParseColour);
    else if (is("hottextcolor"))
        ok = Assign(hotTextColor_, value, ParseColour);
    else if (is("pushedtextcolor"))
        ok = Assign(pushedTextColor_, value, ParseColour);
    else if (is("disabledtextcolor"))
        ok = Assign(disabledTextColor_, value, ParseColour);
    else if (is("selectedtextcolor"))
        ok = Assign(selectedTextColor_, value, ParseColour);
    else if (is("font"))
        ok = Assign(font_, value, ParseInt);
    else if (is("align") || is("valign")) {
        // "align" and "valign" share one parser, so either accepts horizontal and vertical words
        // alike.
        auto style = ParseAlign(value, textStyle_);
        if ((ok = style.has_value()))
            textStyle_ = *style;
    } else if (is("wordbreak") || is("endellipsis")) {
        bool on = false;
        if ((ok = Assign(on, value, ParseBool))) {
            // Turning a flag off clears only that bit.
            unsigned bit = is("wordbreak") ? TextStyle::WordBreak : TextStyle::EndEllipsis;
            textStyle_ = on ? (textStyle_ | bit) : (textStyle_ & ~bit);
            // Word breaking and single-line are kept exclusive, as in ParseAlign.
            if (bit == TextStyle::WordBreak && on)
                textStyle_ &= ~TextStyle::SingleLine;
        }
    } else if (is("textpadding"))
        ok = Assign(textPadding_, value, ParseRect);
    else if (is("cursor"))
        cursor_ = text;
    else if (is("style")) {
        // A control attached to a manager looks in that manager's styles; a detached one uses the
        // shared styles.
        const std::string* list = manager_ ? manager_->FindStyle(value) : ResourceManager::Instance().FindSharedStyle(value);
        // Only a style that exists is checked for recursion; an unknown name simply fails below.
        if (list && IsBeingApplied(value)) {
            Trace("style %s names itself (directly or through other styles); not applied again", text.c_str());
            ok = false;
        } else if (list) {
            // The guard is pushed before the list is applied, so any nested "style" naming this
            // one is refused.
            const AppliedStyle applying(value);
            ok = ApplyAttributeList(*list);
        } else {
            ok = false;
        }
    } else
        return false;
    // Nested styles invalidate at each level they apply; an invalidation here only follows a full
    // success.
    if (ok)
        Invalidate();
    return ok;
}

} // namespace ui
