// Widgets of the standard control kinds and their views.
#include "platform/forms/Backend.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/qt/QtBackend.h"
#include "platform/forms/qt/QtInternal.h"
#include "platform/forms/qt/WidgetView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace forms::qt {

namespace {

Qt::Alignment hAlign(int classic) {
    return classic == vbRightJustify ? Qt::AlignRight
           : classic == vbCenter     ? Qt::AlignHCenter
                                     : Qt::AlignLeft;
}

QString crlfToLf(QString s) {
    return s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QString lfToCrlf(QString s) {
    return s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

// A position in the model's CR LF text as a position in the widget's LF text, and back.
int crlfPosToLf(const QString& crlf, int pos) {
    int lf = pos;
    for (int i = 0; i < pos && i < crlf.size(); ++i)
        if (crlf[i] == QLatin1Char('\r') && i + 1 < crlf.size() && crlf[i + 1] == QLatin1Char('\n')) --lf;
    return lf;
}
int lfPosToCrlf(const QString& lf, int pos) {
    int crlf = pos;
    for (int i = 0; i < pos && i < lf.size(); ++i)
        if (lf[i] == QLatin1Char('\n')) ++crlf;
    return crlf;
}

// --- The shared shape of a control kind's view ---

// Most kinds keep a typed model and widget and one apply() that writes the kind's own
// properties: it runs after the common state on syncAll, and whenever one of `Own` changes
// (the other properties go to the common handling).
template <class C, class W, Prop... Own> class KindView : public WidgetView {
  public:
    KindView(C& c, W* w) : WidgetView(c, w), m_model(c), m_w(w) {}
    void changed(Prop what) override {
        if (((what == Own) || ...))
            apply();
        else
            WidgetView::changed(what);
    }
    void syncAll() override {
        WidgetView::syncAll();
        apply();
    }

  protected:
    virtual void apply() = 0;
    C& m_model;
    W* m_w;
};

// --- A one-line caption too long for its label ---

// Shows a one-line text in a label; a text wider than the label is cut with "…" and the
// whole text becomes the tooltip of the widget under the mouse, so nothing is lost without a
// sign. A path gives way in its middle (its start and its last folders stay), other texts at
// their end. The label's own tooltip, when the program set one, is kept. The text is fitted
// again when the label changes size or font.
class TextFitter : public QObject {
  public:
    TextFitter(QLabel* label, QWidget* hover) : QObject(label), m_label(label), m_hover(hover) {
        label->installEventFilter(this);
    }
    void show(const QString& text, bool mayCut, const QString& ownTip) {
        m_text = text;
        m_mayCut = mayCut;
        m_ownTip = ownTip;
        fit();
    }
    void fit() {
        QString shown = m_text;
        QString tip = m_ownTip;
        if (m_mayCut) {
            const QFontMetrics fm(m_label->font());
            // A framed label without an indent of its own keeps half an "x" from its frame.
            const int indent = m_label->indent() >= 0      ? m_label->indent()
                               : m_label->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2
                                                           : 0;
            const int room = m_label->contentsRect().width() - 2 * m_label->margin() - indent;
            if (room > 0 && fm.horizontalAdvance(m_text) > room) {
                const bool path =
                    m_text.startsWith(QLatin1Char('/')) || m_text.startsWith(QLatin1String("~/"));
                shown = fm.elidedText(m_text, path ? Qt::ElideMiddle : Qt::ElideRight, room);
                if (tip.isEmpty()) tip = m_text;
            }
        }
        if (m_label->text() != shown) m_label->setText(shown);
        if (m_hover->toolTip() != tip) m_hover->setToolTip(tip);
    }

  private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_label && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
            fit();
        return QObject::eventFilter(watched, event);
    }
    QLabel* m_label;
    QWidget* m_hover;
    QString m_text;
    QString m_ownTip;
    bool m_mayCut = false;
};

// A caption that may be cut: one line, and no "&" whose access letter a cut could lose.
bool mayCut(const QString& caption, bool wordWrap) {
    return !wordWrap && !caption.contains(QLatin1Char('\n')) && !caption.contains(QLatin1Char('&'));
}

// --- Label ---

class LabelView : public KindView<Label, QLabel, Prop::Caption, Prop::Style> {
  public:
    LabelView(Label& c, QLabel* w) : KindView(c, w), m_fitter(new TextFitter(w, w)) {}
    void changed(Prop what) override {
        KindView::changed(what);
        // The common handling sets the program's tooltip; a cut caption keeps its own.
        if (what == Prop::ToolTip) apply();
    }

  private:
    void apply() override {
        const bool wrap = m_model.WordWrap() || m_model.Caption().contains('\n');
        m_fitter->show(m_model.Caption(), mayCut(m_model.Caption(), wrap), m_model.ToolTipText());
        m_w->setWordWrap(wrap);
        m_w->setAlignment(hAlign(m_model.Alignment()) | Qt::AlignTop);
        m_w->setFrameShape(m_model.BorderStyle() ? QFrame::Panel : QFrame::NoFrame);
        m_w->setFrameShadow(QFrame::Sunken);
        m_w->setAutoFillBackground(m_model.BackStyle() == 1 && toQColor(m_model.BackColor()).isValid());
        m_fitter->fit(); // the frame and alignment above change the room
    }
    TextFitter* m_fitter;
};

// --- TextBox: QLineEdit, or QPlainTextEdit when multi-line ---

class TextBoxView
    : public KindView<TextBox, QWidget, Prop::Text, Prop::Selection, Prop::Locked, Prop::Style> {
  public:
    TextBoxView(TextBox& c, QWidget* w) : KindView(c, w) {
        if (auto* le = qobject_cast<QLineEdit*>(w)) {
            m_line = le;
            QObject::connect(le, &QLineEdit::textEdited, this, [this](const QString& t) {
                if (!m_updating && alive()) m_model.userEdited(t, m_line->cursorPosition());
            });
            QObject::connect(le, &QLineEdit::cursorPositionChanged, this, [this] { takeSelection(); });
            QObject::connect(le, &QLineEdit::selectionChanged, this, [this] { takeSelection(); });
        } else {
            m_edit = qobject_cast<QPlainTextEdit*>(w);
            QObject::connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
                if (!m_updating && alive()) {
                    const QString lf = m_edit->toPlainText();
                    m_model.userEdited(lfToCrlf(lf), lfPosToCrlf(lf, m_edit->textCursor().position()));
                }
            });
            QObject::connect(m_edit, &QPlainTextEdit::cursorPositionChanged, this,
                             [this] { takeSelection(); });
            QObject::connect(m_edit, &QPlainTextEdit::selectionChanged, this, [this] { takeSelection(); });
        }
    }

  private:
    void takeSelection() {
        // The model's SelStart/SelLength follow the user's caret.
        if (m_updating || !alive()) return;
        if (m_edit) {
            // The model counts a line break as CR LF, the widget as one LF.
            const QString lf = m_edit->toPlainText();
            if (lfToCrlf(lf) != m_model.Text()) return; // an edit in progress reports its own caret
            const QTextCursor c = m_edit->textCursor();
            const int alku = lfPosToCrlf(lf, c.selectionStart());
            const int loppu = lfPosToCrlf(lf, c.selectionEnd());
            m_updating = true;
            m_model.setSelStart(alku);
            m_model.setSelLength(loppu - alku);
            m_updating = false;
            return;
        }
        if (!m_line) return;
        m_updating = true;
        if (m_line->hasSelectedText()) {
            m_model.setSelStart(m_line->selectionStart());
            m_model.setSelLength(static_cast<int>(m_line->selectedText().size()));
        } else {
            m_model.setSelStart(m_line->cursorPosition());
        }
        m_updating = false;
    }
    void apply() override {
        if (m_updating) return;
        m_updating = true;
        if (m_line) {
            if (m_line->text() != m_model.Text()) m_line->setText(m_model.Text());
            m_line->setReadOnly(m_model.Locked());
            m_line->setMaxLength(m_model.MaxLength() > 0 ? m_model.MaxLength() : 32767);
            m_line->setEchoMode(m_model.PasswordChar().isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
            m_line->setAlignment(hAlign(m_model.Alignment()) | Qt::AlignVCenter);
            m_line->setFrame(m_model.BorderStyle() != 0);
            if (m_model.SelLength() > 0)
                m_line->setSelection(m_model.SelStart(), m_model.SelLength());
            else
                m_line->setCursorPosition(m_model.SelStart());
        } else if (m_edit) {
            const QString t = crlfToLf(m_model.Text());
            if (m_edit->toPlainText() != t) m_edit->setPlainText(t);
            m_edit->setReadOnly(m_model.Locked());
            m_edit->setVerticalScrollBarPolicy(m_model.ScrollBars() >= 2 ? Qt::ScrollBarAsNeeded
                                                                         : Qt::ScrollBarAlwaysOff);
            // A selection the program makes shows in the widget.
            const int alku = crlfPosToLf(m_model.Text(), m_model.SelStart());
            const int loppu = crlfPosToLf(m_model.Text(), m_model.SelStart() + m_model.SelLength());
            QTextCursor c = m_edit->textCursor();
            if (c.selectionStart() != alku || c.selectionEnd() != loppu) {
                c.setPosition(alku);
                c.setPosition(loppu, QTextCursor::KeepAnchor);
                m_edit->setTextCursor(c);
            }
        }
        m_updating = false;
    }
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_edit = nullptr;
};

// --- CheckBox and OptionButton ---

class CheckView : public KindView<CheckBox, QCheckBox, Prop::Caption, Prop::Value> {
  public:
    CheckView(CheckBox& c, QCheckBox* w) : KindView(c, w) {
        w->setTristate(false);
        QObject::connect(w, &QCheckBox::clicked, this, [this] {
            if (!m_updating && alive()) input::click(m_model);
            apply(); // the model decides the state
        });
    }

  private:
    void apply() override {
        m_updating = true;
        m_w->setText(m_model.Caption());
        m_w->setCheckState(m_model.Value() == vbChecked  ? Qt::Checked
                           : m_model.Value() == vbGrayed ? Qt::PartiallyChecked
                                                         : Qt::Unchecked);
        m_updating = false;
    }
};

class OptionView : public KindView<OptionButton, QRadioButton, Prop::Caption, Prop::Value> {
  public:
    // The model takes the option's keys: Space chooses it and the arrows choose round its
    // group, as in the classic window. Qt would move the focus out of a group that is not
    // exclusive, as if the arrows were Tab.
    bool modelEdits() const override { return true; }
    OptionView(OptionButton& c, QRadioButton* w) : KindView(c, w) {
        // The model keeps the groups; Qt's own exclusivity would fight it.
        w->setAutoExclusive(false);
        QObject::connect(w, &QRadioButton::clicked, this, [this] {
            if (!m_updating && alive()) input::click(m_model);
            if (alive()) apply();
        });
    }

  private:
    void apply() override {
        m_updating = true;
        m_w->setText(m_model.Caption());
        m_w->setChecked(m_model.Value());
        m_updating = false;
    }
};

// --- ComboBox and ListBox ---

class ComboView : public KindView<ComboBox, QComboBox, Prop::List, Prop::ListIndex, Prop::Text, Prop::Style,
                                  Prop::Locked> {
  public:
    ComboView(ComboBox& c, QComboBox* w) : KindView(c, w) {
        QObject::connect(w, qOverload<int>(&QComboBox::activated), this, [this](int i) {
            if (!m_updating && alive()) input::listChosen(m_model, i);
        });
    }

  private:
    void apply() override {
        m_updating = true;
        const bool editable = m_model.Style() != vbComboDropdownList;
        if (m_w->isEditable() != editable) {
            m_w->setEditable(editable);
            if (editable) {
                m_w->lineEdit()->installEventFilter(this);
                QObject::connect(m_w->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
                    if (!m_updating && alive()) input::textEdited(m_model, t);
                });
            }
        }
        QStringList now;
        for (int i = 0; i < m_w->count(); ++i)
            now << m_w->itemText(i);
        if (now != m_model.items()) {
            m_w->clear();
            m_w->addItems(m_model.items());
        }
        m_w->setCurrentIndex(m_model.ListIndex());
        if (editable && m_w->currentText() != m_model.Text()) m_w->setEditText(m_model.Text());
        m_updating = false;
    }
};

class ListView : public KindView<ListBox, QListWidget, Prop::List, Prop::ListIndex, Prop::Style> {
  public:
    ListView(ListBox& c, QListWidget* w) : KindView(c, w) {
        QObject::connect(w, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
            if (m_updating || !alive() || !m_model.Style()) return;
            const int i = m_w->row(item);
            const bool on = item->checkState() == Qt::Checked;
            if (i >= 0 && on != m_model.Selected(i)) input::listSelected(m_model, i, on);
        });
        QObject::connect(w, &QListWidget::itemSelectionChanged, this, [this] {
            if (m_updating || !alive() || m_model.Style()) return;
            if (m_model.MultiSelect() == vbMultiSelectNone) {
                input::listChosen(m_model, m_w->currentRow());
                return;
            }
            for (int i = 0; i < m_w->count(); ++i)
                if (m_w->item(i)->isSelected() != m_model.Selected(i))
                    input::listSelected(m_model, i, m_w->item(i)->isSelected());
        });
        // A double click on an entry: the entry is chosen by the first click, then the
        // list's DblClick runs (the table chooser and the SQL dialogs act on it).
        QObject::connect(w, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
            if (m_updating || !alive()) return;
            input::dblClick(m_model);
        });
    }

  private:
    void apply() override {
        m_updating = true;
        m_w->setSelectionMode(m_model.MultiSelect() == vbMultiSelectNone ? QAbstractItemView::SingleSelection
                              : m_model.MultiSelect() == vbMultiSelectSimple
                                  ? QAbstractItemView::MultiSelection
                                  : QAbstractItemView::ExtendedSelection);
        QStringList now;
        for (int i = 0; i < m_w->count(); ++i)
            now << m_w->item(i)->text();
        if (now != m_model.items()) {
            m_w->clear();
            m_w->addItems(m_model.items());
        }
        for (int i = 0; i < m_w->count(); ++i) {
            QListWidgetItem* item = m_w->item(i);
            if (m_model.Style()) {
                // Check boxes beside the items: the check is the item's Selected.
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(m_model.Selected(i) ? Qt::Checked : Qt::Unchecked);
            } else {
                item->setSelected(m_model.Selected(i));
            }
        }
        if (m_model.ListIndex() >= 0) m_w->setCurrentRow(m_model.ListIndex(), QItemSelectionModel::NoUpdate);
        m_updating = false;
    }
};

// --- CommandButton ---

class ButtonView : public KindView<CommandButton, QPushButton, Prop::Caption, Prop::Style, Prop::Picture> {
  public:
    ButtonView(CommandButton& c, QPushButton* w) : KindView(c, w) {
        w->setAutoDefault(false);
        QObject::connect(w, &QPushButton::clicked, this, [this] {
            if (alive()) input::click(m_model);
        });
    }

  private:
    void apply() override {
        m_w->setText(m_model.Caption());
        m_w->setDefault(m_model.Default());
        if (!m_model.Picture().isEmpty()) m_w->setIcon(QPixmap::fromImage(m_model.Picture().image));
    }
};

// --- Containers ---

class FrameView : public KindView<Frame, QGroupBox, Prop::Caption, Prop::Style> {
  public:
    FrameView(Frame& c, QGroupBox* w) : KindView(c, w) {}
    void syncAll() override {
        KindView::syncAll();
        m_w->setFlat(m_model.BorderStyle() == 0);
    }

  private:
    void apply() override { m_w->setTitle(m_model.Caption()); }
};

class PanelView : public KindView<Panel3D, QFrame, Prop::Caption, Prop::Style> {
  public:
    PanelView(Panel3D& c, QFrame* w)
        : KindView(c, w), m_caption(new QLabel(w)), m_fitter(new TextFitter(m_caption, w)) {
        m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The caption label is laid out inside the frame, so it also follows place, size and font,
    // which the common handling must see as well.
    void changed(Prop what) override {
        // The frame takes its new place and size first: the caption is laid out in it.
        if (what != Prop::Caption && what != Prop::Style) WidgetView::changed(what);
        if (what == Prop::Caption || what == Prop::Style || what == Prop::Geometry || what == Prop::Font ||
            what == Prop::ToolTip)
            apply();
    }

  private:
    void apply() override {
        const int outer = m_model.BevelOuter();
        m_w->setFrameShape(outer == 0 && m_model.BevelInner() == 0 ? QFrame::NoFrame : QFrame::Panel);
        m_w->setFrameShadow(outer == 1 || (outer == 0 && m_model.BevelInner() == 1) ? QFrame::Sunken
                                                                                    : QFrame::Raised);
        m_w->setLineWidth(std::max(1, m_model.BevelWidth()));
        m_caption->setFont(toQFont(m_model.Font()));
        // 0..2 left, 3..5 right, 6..8 centre; within each top, middle, bottom.
        const int a = m_model.Alignment();
        const Qt::Alignment h = a / 3 == 0 ? Qt::AlignLeft : a / 3 == 1 ? Qt::AlignRight : Qt::AlignHCenter;
        const Qt::Alignment v = a % 3 == 0 ? Qt::AlignTop : a % 3 == 1 ? Qt::AlignVCenter : Qt::AlignBottom;
        m_caption->setAlignment(h | v);
        const int inset = m_w->frameWidth() + 4;
        m_caption->setGeometry(inset, m_w->frameWidth(), std::max(0, m_w->width() - 2 * inset),
                               std::max(0, m_w->height() - 2 * m_w->frameWidth()));
        m_caption->lower();
        // The caption is one line; the mouse rests on the panel, which so carries the tooltip.
        m_fitter->show(m_model.Caption(), mayCut(m_model.Caption(), false), m_model.ToolTipText());
    }
    QLabel* m_caption;
    TextFitter* m_fitter;
};

class PictureView : public KindView<Control, QLabel, Prop::Picture, Prop::Style> {
  public:
    PictureView(Control& c, QLabel* w) : KindView(c, w) {}

  private:
    void apply() override {
        const Control& c = control();
        if (c.kind() == ControlKind::Image) {
            const auto& img = static_cast<const Image&>(c);
            m_w->setScaledContents(img.Stretch());
            m_w->setPixmap(img.Picture().isEmpty() ? QPixmap() : QPixmap::fromImage(img.Picture().image));
            m_w->setFrameShape(img.BorderStyle() ? QFrame::Box : QFrame::NoFrame);
        } else {
            const auto& pic = static_cast<const PictureBox&>(c);
            m_w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            m_w->setPixmap(pic.Picture().isEmpty() ? QPixmap() : QPixmap::fromImage(pic.Picture().image));
            m_w->setFrameShape(pic.BorderStyle() ? QFrame::StyledPanel : QFrame::NoFrame);
            m_w->setFrameShadow(QFrame::Sunken);
        }
    }
};

// A tab strip with the focus marks its chosen tab with a dotted frame round the caption, as
// the desktop does, so that the user sees where the keys go: the styles' own mark is no more
// than a faint tint of the tab.
class MarkedTabBar : public QTabBar {
  protected:
    void paintEvent(QPaintEvent* event) override {
        QTabBar::paintEvent(event);
        const int i = currentIndex();
        if (!hasFocus() || i < 0) return;
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        p.drawRect(tabRect(i).adjusted(4, 4, -5, -4));
    }
};

class MarkedTabWidget : public QTabWidget {
  public:
    explicit MarkedTabWidget(QWidget* parent) : QTabWidget(parent) { setTabBar(new MarkedTabBar); }
};

class TabView : public KindView<TabControl, QTabWidget, Prop::Tabs> {
  public:
    TabView(TabControl& c, QTabWidget* w) : KindView(c, w) {
        QObject::connect(w, &QTabWidget::currentChanged, this, [this](int i) {
            if (!m_updating && alive() && i >= 0 && i != m_model.Tab()) input::tabChosen(m_model, i);
        });
        w->tabBar()->installEventFilter(this);
        apply();
    }
    QWidget* parentFor(const Control& child) const override {
        const int t = std::clamp(child.containerTab(), 0, m_w->count() - 1);
        return m_w->widget(t);
    }
    QPoint childOffset(const Control& child) const override {
        (void)child;
        // Children are placed from the tab control's corner; the pages start below the tabs.
        return QPoint(2, m_w->tabBar()->sizeHint().height() + 2);
    }

  private:
    void apply() override {
        m_updating = true;
        while (m_w->count() < m_model.Tabs())
            m_w->addTab(new QWidget, QString());
        while (m_w->count() > m_model.Tabs())
            delete m_w->widget(m_w->count() - 1);
        for (int i = 0; i < m_model.Tabs(); ++i) {
            m_w->setTabText(i, m_model.TabCaption(i));
            m_w->setTabEnabled(i, m_model.TabEnabled(i));
        }
        m_w->setCurrentIndex(m_model.Tab());
        m_updating = false;
    }
};

// A timer has no widget; its view owns a QTimer and follows Interval and Enabled.
class TimerView : public QObject, public View {
  public:
    TimerView(Timer& t, QObject* owner) : QObject(owner), m_timer(t) {
        t.setView(this);
        QObject::connect(&m_q, &QTimer::timeout, this, [this] {
            if (m_alive) input::timerElapsed(m_timer);
        });
        apply();
    }
    ~TimerView() override {
        if (m_alive && m_timer.view() == this) m_timer.setView(nullptr);
    }
    void changed(Prop what) override {
        if (what == Prop::Timer || what == Prop::Enabled) apply();
    }
    void detached() override {
        m_alive = false;
        m_q.stop();
        deleteLater();
    }

  private:
    void apply() {
        if (m_timer.isRunning())
            m_q.start(m_timer.Interval());
        else
            m_q.stop();
    }
    Timer& m_timer;
    QTimer m_q;
    bool m_alive = true;
};

template <class C, class W, class V> WidgetFactory simple() {
    return [](Control& c, QWidget* parent) -> QWidget* {
        auto* w = new W(parent);
        new V(static_cast<C&>(c), w);
        return w;
    };
}

} // namespace

void registerStandardWidgets() {
    registerWidgetFactory(ControlKind::Label, simple<Label, QLabel, LabelView>());
    registerWidgetFactory(ControlKind::TextBox, [](Control& c, QWidget* parent) -> QWidget* {
        auto& t = static_cast<TextBox&>(c);
        QWidget* w =
            t.MultiLine() ? static_cast<QWidget*>(new QPlainTextEdit(parent)) : new QLineEdit(parent);
        new TextBoxView(t, w);
        return w;
    });
    registerWidgetFactory(ControlKind::CheckBox, simple<CheckBox, QCheckBox, CheckView>());
    registerWidgetFactory(ControlKind::OptionButton, simple<OptionButton, QRadioButton, OptionView>());
    registerWidgetFactory(ControlKind::ComboBox, simple<ComboBox, QComboBox, ComboView>());
    registerWidgetFactory(ControlKind::ListBox, simple<ListBox, QListWidget, ListView>());
    registerWidgetFactory(ControlKind::CommandButton, simple<CommandButton, QPushButton, ButtonView>());
    registerWidgetFactory(ControlKind::Frame, simple<Frame, QGroupBox, FrameView>());
    registerWidgetFactory(ControlKind::Panel3D, simple<Panel3D, QFrame, PanelView>());
    registerWidgetFactory(ControlKind::PictureBox, simple<Control, QLabel, PictureView>());
    registerWidgetFactory(ControlKind::Image, simple<Control, QLabel, PictureView>());
    registerWidgetFactory(ControlKind::TabControl, simple<TabControl, MarkedTabWidget, TabView>());
    registerWidgetFactory(ControlKind::Timer, [](Control& c, QWidget* parent) -> QWidget* {
        new TimerView(static_cast<Timer&>(c), parent);
        return nullptr;
    });
}

} // namespace forms::qt
