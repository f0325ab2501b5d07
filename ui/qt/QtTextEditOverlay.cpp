/*
 * Lays a native Qt editor over a toolkit Edit while it is edited: a QLineEdit for single-line
 * edits or a QPlainTextEdit for multi-line ones, styled with the edit's font and colours. Text the
 * user types goes to the Edit through TextEdited; SyncText and SyncGeometry push the Edit's text
 * and position back to the editor, and Commit sends the current text once more. The destructor
 * cuts every signal, deletes the editor later and gives focus back to the parent.
 */
#include "ui/qt/QtTextEditOverlay.h"

#include "ui/Edit.h"
#include "ui/PaintManager.h"
#include "ui/qt/QtFonts.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

namespace ui {

namespace {

QString Css(uint32_t argb)
{
    // A CSS colour whose alpha is a fraction: 0xFF336699 gives rgba(51,102,153,1).
    return QString("rgba(%1,%2,%3,%4)")
        .arg((argb >> 16) & 0xFF)
        .arg((argb >> 8) & 0xFF)
        .arg(argb & 0xFF)
        .arg(((argb >> 24) & 0xFF) / 255.0);
}

} // namespace

QtTextEditOverlay::QtTextEditOverlay(QWidget& parent, Edit& edit, PaintManager& manager)
    : parent_(parent), edit_(edit), manager_(manager)
{
    FontInfo info = manager_.GetFont(edit_.GetFont());
    // The editor shows no underline while typing.
    info.underline = false;
    const QFont font = QtFonts::ToQFont(info);
    // A colour of 0 counts as unset: the text falls back to the manager's default, the background
    // to the edit's own colour.
    uint32_t text = edit_.GetTextColor() ? edit_.GetTextColor() : manager_.DefaultTextColor(true);
    uint32_t back = edit_.GetNativeBkColor() ? edit_.GetNativeBkColor() : edit_.GetBkColor();
    const QString style = QString("border:none; padding:0; margin:0; background:%1; color:%2;").arg(Css(back), Css(text));
    const QString content = QString::fromStdString(edit_.GetText());
    QWidget* editor = nullptr;
    if (edit_.IsMultiLine()) {
        plain_ = new QPlainTextEdit(&parent_);
        plain_->setFrameShape(QFrame::NoFrame);
        plain_->setPlainText(content);
        plain_->setReadOnly(edit_.IsReadOnly());
        plain_->moveCursor(QTextCursor::End);
        QObject::connect(plain_, &QPlainTextEdit::textChanged, plain_,
                         [this] { TextEdited(plain_->toPlainText().toStdString()); });
        editor = plain_;
    } else {
        line_ = new QLineEdit(&parent_);
        line_->setFrame(false);
        line_->setText(content);
        line_->setReadOnly(edit_.IsReadOnly());
        if (edit_.GetMaxChar() > 0)
            line_->setMaxLength(edit_.GetMaxChar());
        if (edit_.IsNumberOnly())
            line_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), line_));
        if (edit_.IsPassword())
            line_->setEchoMode(QLineEdit::Password);
        line_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        line_->setCursorPosition(static_cast<int>(content.size()));
        // textEdited fires only for the user's edits, not for setText.
        QObject::connect(line_, &QLineEdit::textEdited, line_,
                         [this](const QString& value) { TextEdited(value.toStdString()); });
        // Enter is passed on to the manager as the toolkit's Return key.
        QObject::connect(line_, &QLineEdit::returnPressed, line_, [this] { manager_.OnKeyDown(Key::Return); });
        editor = line_;
    }
    editor->setFont(font);
    editor->setStyleSheet(style);
    // Placed before it is shown, so it appears in position.
    SyncGeometry();
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
}

void QtTextEditOverlay::Commit()
{
    TextEdited(line_ ? line_->text().toStdString() : plain_->toPlainText().toStdString());
}

QtTextEditOverlay::~QtTextEditOverlay()
{
    QWidget* editor = line_ ? static_cast<QWidget*>(line_) : plain_;
    // The slots capture this, so they are cut to keep any of them from running after this object
    // is gone.
    QObject::disconnect(editor, nullptr, nullptr, nullptr);
    editor->hide();
    // It may be inside its own signal right now.
    editor->deleteLater();
    parent_.setFocus(Qt::OtherFocusReason);
}

void QtTextEditOverlay::TextEdited(const std::string& text)
{
    if (syncing_)
        return;
    edit_.SetTextFromHost(text);
}

void QtTextEditOverlay::SyncGeometry()
{
    const Rect rc = edit_.GetPos().Deflate(edit_.Scale(edit_.GetTextPadding()));
    // Width and height are at least 1, so a collapsed edit still gets a valid rect.
    const QRect geometry(rc.left, rc.top, std::max(rc.Width(), 1), std::max(rc.Height(), 1));
    QWidget* editor = line_ ? static_cast<QWidget*>(line_) : plain_;
    // Set only on a change, to avoid needless resizes.
    if (editor && editor->geometry() != geometry)
        editor->setGeometry(geometry);
}

void QtTextEditOverlay::SyncText()
{
    const QString content = QString::fromStdString(edit_.GetText());
    syncing_ = true;
    // Only different text is set, since setText moves the cursor to the end and would do so while
    // the user is typing.
    if (line_ && line_->text() != content)
        line_->setText(content);
    if (plain_ && plain_->toPlainText() != content)
        plain_->setPlainText(content);
    syncing_ = false;
}

} // namespace ui
