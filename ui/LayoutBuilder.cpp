/*
 * Turns layout XML into a tree of controls. Build and BuildFromText parse a document and hand its
 * root element to BuildDocument. A <Window> root first applies its attributes and resources, then
 * builds its control children; any other root is built as one control. BuildChildren walks
 * elements, running Include as nested Build calls, and BuildControl makes a control through the
 * factory, applies defaults and attributes, recurses into containers and adds the result to its
 * parent. Every builder on a thread shares one thread_local BuildState, so nesting depth and the
 * step budget cover a whole build.
 */
#include "ui/LayoutBuilder.h"

#include "base/RegularFile.h"
#include "base/Trace.h"
#include "ui/AttributeValue.h"
#include "ui/Container.h"
#include "ui/ControlFactory.h"
#include "ui/PaintManager.h"
#include "ui/ResourceManager.h"

#include <pugixml.hpp>

namespace ui {

namespace {

// Limits of one build, whichever way its layouts load one another (Include,
// ChildLayout, a factory that builds a layout file for a tag): how deep
// layouts may nest, and how much one build may do in all. A layout that loads
// itself, or includes a part many times at many levels, would otherwise
// exhaust the stack or the memory. Every layout load and every control made
// counts: a load that builds nothing still costs its file. Real skins stay
// far below both.
constexpr int kMaxNesting = 16;
// Counted by TakeStep: one per layout load and one per control element.
constexpr int kMaxBuildSteps = 20000;

// The build running on this thread: nested builders (started by child
// layouts and factories) join it instead of starting afresh.
struct BuildState {
    // Depth of the builds running now; 1 for the outermost.
    int nesting = 0;
    int steps = 0;
    // Set once the step budget runs out; from then on every step fails.
    bool exhausted = false;
};
thread_local BuildState currentBuild;

// Scope guard held for the whole of Build and BuildFromText, keeping nesting equal to the number
// of builds on the stack.
class NestedBuild {
public:
    NestedBuild()
    {
        // Only the outermost build resets the counters; the increment to 1 is overwritten with the
        // same 1, and nested builds keep counting into the same steps.
        if (currentBuild.nesting++ == 0)
            currentBuild = {1, 0, false};
    }
    ~NestedBuild() { --currentBuild.nesting; }
    NestedBuild(const NestedBuild&) = delete;
    NestedBuild& operator=(const NestedBuild&) = delete;
};

// Counts one step of the current build; false once the build has done all
// it may (said once on the trace channel).
bool TakeStep(const std::string& source)
{
    // Once exhausted, later steps fail without counting or tracing again, so the message appears
    // once per build.
    if (currentBuild.exhausted)
        return false;
    if (++currentBuild.steps <= kMaxBuildSteps)
        return true;
    currentBuild.exhausted = true;
    Trace("layout %s: one build may make at most %d controls and layout loads; the rest is skipped",
          source.c_str(), kMaxBuildSteps);
    return false;
}

// Tags that define resources for the manager rather than controls; matched without regard to case.
bool IsResourceTag(std::string_view tag)
{
    return EqualsNoCase(tag, "Font") || EqualsNoCase(tag, "Default") || EqualsNoCase(tag, "Style") ||
           EqualsNoCase(tag, "Image");
}

} // namespace

Control* LayoutBuilder::Build(std::string_view layout, PaintManager* manager, ControlFactoryCallback* callback,
                              Container* parent)
{
    // The guard comes before every early return, so a failed load still leaves nesting as it was.
    const NestedBuild nested;
    const std::string path = ResourceManager::Instance().ResolvePath(layout);
    if (!TakeStep(path))
        return nullptr;
    // Checked after TakeStep, so a load refused for depth still costs a step. With the limit of 16
    // the seventeenth nested load is the first refused.
    if (currentBuild.nesting > kMaxNesting) {
        Trace("layout %s: layouts nested too deep (more than %d)", path.c_str(), kMaxNesting);
        return nullptr;
    }
    std::string bytes;
    if (!ReadRegularFile(path, bytes)) {
        Trace("layout %s: missing, unreadable or not a regular file", path.c_str());
        return nullptr;
    }
    pugi::xml_document document;
    pugi::xml_parse_result result = document.load_buffer(bytes.data(), bytes.size());
    if (!result) {
        Trace("layout %s: %s (offset %td)", path.c_str(), result.description(), result.offset);
        return nullptr;
    }
    // Include passes callback_ back into Build, so included layouts use the same callback.
    callback_ = callback;
    // source_ is saved and restored so that traces after a nested Include name the enclosing file
    // again.
    const std::string outer = source_;
    source_ = path;
    Control* root = BuildDocument(document.document_element(), manager, parent);
    source_ = outer;
    return root;
}

Control* LayoutBuilder::BuildFromText(std::string_view xml, PaintManager* manager, ControlFactoryCallback* callback,
                                      Container* parent)
{
    const NestedBuild nested;
    if (!TakeStep("(text)"))
        return nullptr;
    pugi::xml_document document;
    pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size());
    if (!result) {
        Trace("layout text: %s (offset %td)", result.description(), result.offset);
        return nullptr;
    }
    callback_ = callback;
    source_ = "(text)";
    Control* root = BuildDocument(document.document_element(), manager, parent);
    return root;
}

// Marks the built root so BuildControl can tell a control that came from its own layout file.
Control* LayoutBuilder::BuildDocument(const pugi::xml_node& top, PaintManager* manager, Container* parent)
{
    Control* root = nullptr;
    if (EqualsNoCase(top.name(), "Window")) {
        ApplyWindowAttributes(top, manager);
        for (pugi::xml_node child : top.children()) {
            // All resources under <Window> are built here before any control, so fonts, defaults
            // and styles exist whatever their position in the file.
            if (child.type() != pugi::node_element || !IsResourceTag(child.name()))
                continue;
            BuildResource(child, manager);
        }
        root = BuildChildren(top, parent, manager);
    } else {
        root = BuildControl(top, parent, manager);
    }
    if (!root)
        Trace("layout %s: no control built", source_.c_str());
    else
        root->MarkLayoutRoot();
    return root;
}

void LayoutBuilder::ApplyWindowAttributes(const pugi::xml_node& window, PaintManager* manager)
{
    if (!manager)
        return;
    // Starts from the manager's current colours, so a layout setting only one of the two keeps the
    // other; both are set together after the loop.
    uint32_t textColour = manager->DefaultTextColor(true);
    uint32_t disabledColour = manager->DefaultTextColor(false);
    for (pugi::xml_attribute attribute : window.attributes()) {
        std::string_view name = attribute.name();
        std::string_view value = attribute.value();
        bool ok = true;
        if (EqualsNoCase(name, "size") || EqualsNoCase(name, "mininfo") || EqualsNoCase(name, "maxinfo") ||
            EqualsNoCase(name, "roundcorner")) {
            auto size = ParseSize(value);
            // Negative widths or heights count as out of format and are traced like a parse
            // failure.
            if ((ok = size && size->cx >= 0 && size->cy >= 0)) {
                if (EqualsNoCase(name, "size"))
                    manager->SetInitSize(*size);
                else if (EqualsNoCase(name, "mininfo"))
                    manager->SetMinInfo(*size);
                else if (EqualsNoCase(name, "maxinfo"))
                    manager->SetMaxInfo(*size);
                else
                    manager->SetRoundCorner(*size);
            }
        } else if (EqualsNoCase(name, "caption") || EqualsNoCase(name, "sizebox")) {
            auto rect = ParseRect(value);
            if ((ok = rect.has_value()))
                (EqualsNoCase(name, "caption") ? (void)manager->SetCaptionRect(*rect) : manager->SetSizeBox(*rect));
        } else if (EqualsNoCase(name, "defaulttextcolor") || EqualsNoCase(name, "defaultdisabledcolor")) {
            auto colour = ParseColour(value);
            if ((ok = colour.has_value()))
                (EqualsNoCase(name, "defaulttextcolor") ? textColour : disabledColour) = *colour;
        } else if (EqualsNoCase(name, "focusringcolor")) {
            auto colour = ParseColour(value);
            if ((ok = colour.has_value()))
                manager->SetFocusRingColor(*colour);
        } else if (EqualsNoCase(name, "tooltipbkcolor") || EqualsNoCase(name, "tooltiptextcolor") ||
                   EqualsNoCase(name, "tooltipbordercolor")) {
            auto colour = ParseColour(value);
            if ((ok = colour.has_value())) {
                // The style is read, changed in one field and written back, so the other tooltip
                // settings stay.
                ToolTipStyle style = manager->GetToolTipStyle();
                (EqualsNoCase(name, "tooltipbkcolor")     ? style.background
                 : EqualsNoCase(name, "tooltiptextcolor") ? style.text
                                                          : style.border) = *colour;
                manager->SetToolTipStyle(style);
            }
        } else if (EqualsNoCase(name, "tooltipfont")) {
            auto font = ParseInt(value);
            if ((ok = font.has_value())) {
                ToolTipStyle style = manager->GetToolTipStyle();
                style.font = *font;
                manager->SetToolTipStyle(style);
            }
        } else {
            // Attributes this method does not know are traced too.
            ok = false;
        }
        if (!ok)
            Trace("layout %s: <Window> attribute %s=\"%s\" ignored", source_.c_str(), attribute.name(),
                  attribute.value());
    }
    manager->SetDefaultTextColor(textColour, disabledColour);
}

bool LayoutBuilder::BuildResource(const pugi::xml_node& node, PaintManager* manager)
{
    if (!manager)
        return false;
    std::string_view tag = node.name();
    const bool shared = node.attribute("shared").as_bool(false);
    if (EqualsNoCase(tag, "Font")) {
        FontInfo font;
        font.family = node.attribute("name").as_string();
        // Missing size and id default to 14 and -1. A size of zero or less, or an id that is not a
        // number, skips the font.
        auto size = ParseInt(node.attribute("size").as_string("14"));
        auto id = ParseInt(node.attribute("id").as_string("-1"));
        if (!size || *size <= 0 || !id) {
            Trace("layout %s: <Font> with a bad id or size skipped", source_.c_str());
            return false;
        }
        font.size = *size;
        font.bold = node.attribute("bold").as_bool(false);
        font.underline = node.attribute("underline").as_bool(false);
        font.italic = node.attribute("italic").as_bool(false);
        const bool isDefault = node.attribute("default").as_bool(false);
        // A negative id, the default when none is given, replaces the default font: <Font
        // name="Arial" size="12"/> does that rather than adding font -1.
        if (*id < 0)
            manager->SetDefaultFont(font, shared);
        else
            manager->AddFont(*id, font, isDefault, shared);
        return true;
    }
    // Every tag other than Font needs a name; the value may be empty.
    std::string name = node.attribute("name").as_string();
    std::string value = node.attribute("value").as_string();
    if (name.empty()) {
        Trace("layout %s: <%s> without a name skipped", source_.c_str(), node.name());
        return false;
    }
    if (EqualsNoCase(tag, "Default"))
        manager->AddDefaultAttributeList(name, value, shared);
    else if (EqualsNoCase(tag, "Style"))
        manager->AddStyle(name, value, shared);
    return true;
}

Control* LayoutBuilder::BuildChildren(const pugi::xml_node& node, Container* parent, PaintManager* manager)
{
    Control* first = nullptr;
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        std::string_view tag = child.name();
        if (IsResourceTag(tag)) {
            // Resources under <Window> were built by BuildDocument already; under any other
            // element they are built here, in document order.
            if (!EqualsNoCase(node.name(), "Window"))
                BuildResource(child, manager);
            continue;
        }
        if (EqualsNoCase(tag, "Include")) {
            std::string source = child.attribute("source").as_string();
            // count defaults to 1; 0 includes nothing, and a negative or non-numeric count skips
            // the element.
            auto count = ParseInt(child.attribute("count").as_string("1"));
            if (source.empty() || !count || *count < 0) {
                Trace("layout %s: <Include> needs a source and a count", source_.c_str());
                continue;
            }
            // Each repeat is a full nested Build into the same parent, and the loop stops early
            // once the step budget is spent.
            for (int i = 0; i < *count && !currentBuild.exhausted; ++i) {
                Control* included = Build(source, manager, callback_, parent);
                // An included root becomes the answer only when nothing came before it.
                if (!first)
                    first = included;
            }
            continue;
        }
        // Without a parent there is nothing to hold a second control, so only the first control
        // element becomes the answer.
        if (!parent && first) {
            Trace("layout %s: a second top-level control <%s> skipped", source_.c_str(), child.name());
            continue;
        }
        Control* control = BuildControl(child, parent, manager);
        if (!first)
            first = control;
    }
    return first;
}

Control* LayoutBuilder::BuildControl(const pugi::xml_node& node, Container* parent, PaintManager* manager)
{
    std::string_view tag = node.name();
    // The step is taken before creation, so a tag nobody knows still costs one.
    if (!TakeStep(source_))
        return nullptr;
    Control* control = ControlFactory::Instance().Create(tag, callback_);
    // The handler is asked only when the factory, which receives the window's callback, makes
    // nothing.
    if (!control && unknownTag_)
        control = unknownTag_(tag);
    if (!control) {
        Trace("layout %s: unknown tag <%s> skipped", source_.c_str(), node.name());
        return nullptr;
    }
    // The manager is known early so sizes scale and styles resolve while the
    // attributes are read; DoInit waits until the control joins the tree.
    if (!control->GetManager())
        control->SetManager(manager, parent, false);
    // A control built from a layout file is marked as a layout root, so it skips class defaults
    // that would override its file's attributes; the element's own attributes still apply after.
    if (manager && !control->IsLayoutRoot())
        if (const std::string* defaults = manager->GetDefaultAttributeList(tag))
            if (!control->ApplyAttributeList(*defaults))
                Trace("layout %s: default attributes of <%s> partly ignored", source_.c_str(), node.name());
    for (pugi::xml_attribute attribute : node.attributes()) {
        if (!control->SetAttribute(attribute.name(), attribute.value()))
            Trace("layout %s: <%s> attribute %s=\"%s\" ignored", source_.c_str(), node.name(), attribute.name(),
                  attribute.value());
    }
    // Children are built before the control is added to its parent, so a subtree joins the tree
    // whole. Only the first child node is checked for elements to trace.
    if (auto* container = dynamic_cast<Container*>(control))
        BuildChildren(node, container, manager);
    else if (node.first_child().type() == pugi::node_element)
        Trace("layout %s: <%s> holds no children; its elements are skipped", source_.c_str(), node.name());
    if (parent)
        parent->Add(control);
    return control;
}

} // namespace ui
