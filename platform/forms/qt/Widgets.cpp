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

// --- Label ---

class LabelView : public WidgetView {
  public:
    LabelView(Label& c, QLabel* w) : WidgetView(c, w), m_label(c), m_w(w) {}
    void changed(Prop what) override {
        if (what == Prop::Caption || what == Prop::Style)
            apply();
        else
            WidgetView::changed(what);
    }
    void syncAll() override {
        WidgetView::syncAll();
        apply();
    }

  private:
    void apply() {
        m_w->setText(m_label.Caption());
        m_w->setWordWrap(m_label.WordWrap() || m_label.Caption().contains('\n'));
        m_w->setAlignment(hAlign(m_label.Alignment()) | Qt::AlignTop);
        m_w->setFrameShape(m_label.BorderStyle() ? QFrame::Panel : QFrame::NoFrame);
        m_w->setFrameShadow(QFrame::Sunken);
        m_w->setAutoFillBackground(m_label.BackStyle() == 1 && toQColor(m_label.BackColor()).isValid());
    }
    Label& m_label;
    QLabel* m_w;
};

// --- TextBox: QLineEdit, or QPlainTextEdit when multi-line ---

class TextBoxView : public WidgetView {
  public:
    TextBoxView(TextBox& c, QWidget* w) : WidgetView(c, w), m_box(c) {
        if (auto* le = qobject_cast<QLineEdit*>(w)) {
            m_line = le;
            QObject::connect(le, &QLineEdit::textEdited, this, [this](const QString& t) {
                if (!m_updating && alive()) m_box.userEdited(t, m_line->cursorPosition());
            });
            QObject::connect(le, &QLineEdit::cursorPositionChanged, this, [this] { takeSelection(); });
            QObject::connect(le, &QLineEdit::selectionChanged, this, [this] { takeSelection(); });
        } else {
            m_edit = qobject_cast<QPlainTextEdit*>(w);
            QObject::connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
                if (!m_updating && alive())
                    m_box.userEdited(lfToCrlf(m_edit->toPlainText()), m_edit->textCursor().position());
            });
        }
    }
    void changed(Prop what) override {
        switch (what) {
        case Prop::Text:
        case Prop::Selection:
        case Prop::Locked:
        case Prop::Style:
            apply();
            break;
        default:
            WidgetView::changed(what);
        }
    }
    void syncAll() override {
        WidgetView::syncAll();
        apply();
    }

  private:
    void takeSelection() {
        // The model's SelStart/SelLength follow the user's caret.
        if (m_updating || !alive() || !m_line) return;
        m_updating = true;
        if (m_line->hasSelectedText()) {
            m_box.setSelStart(m_line->selectionStart());
            m_box.setSelLength(static_cast<int>(m_line->selectedText().size()));
        } else {
            m_box.setSelStart(m_line->cursorPosition());
        }
        m_updating = false;
    }
    void apply() {
        if (m_updating) return;
        m_updating = true;
        if (m_line) {
            if (m_line->text() != m_box.Text()) m_line->setText(m_box.Text());
            m_line->setReadOnly(m_box.Locked());
            m_line->setMaxLength(m_box.MaxLength() > 0 ? m_box.MaxLength() : 32767);
            m_line->setEchoMode(m_box.PasswordChar().isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
            m_line->setAlignment(hAlign(m_box.Alignment()) | Qt::AlignVCenter);
            m_line->setFrame(m_box.BorderStyle() != 0);
            if (m_box.SelLength() > 0)
                m_line->setSelection(m_box.SelStart(), m_box.SelLength());
            else
                m_line->setCursorPosition(m_box.SelStart());
        } else if (m_edit) {
            const QString t = crlfToLf(m_box.Text());
            if (m_edit->toPlainText() != t) m_edit->setPlainText(t);
            m_edit->setReadOnly(m_box.Locked());
            m_edit->setVerticalScrollBarPolicy(m_box.ScrollBars() >= 2 ? Qt::ScrollBarAsNeeded
                                                                       : Qt::ScrollBarAlwaysOff);
        }
        m_updating = false;
    }
    TextBox& m_box;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_edit = nullptr;
};

// --- CheckBox and OptionButton ---

class CheckView : public WidgetView {
  public:
    CheckView(CheckBox& c, QCheckBox* w) : WidgetView(c, w), m_box(c), m_w(w) {
        w->setTristate(false);
        QObject::connect(w, &QCheckBox::clicked, this, [this] {
            if (!m_updating && alive()) input::click(m_box);
            apply(); // the model decides the state
        });
    }
    void changed(Prop what) override {
        if (what == Prop::Caption || what == Prop::Value)
            apply();
        else
            WidgetView::changed(what);
    }
    void syncAll() override {
        WidgetView::syncAll();
        apply();
    }

  private:
    void apply() {
        m_updating = true;
        m_w->setText(m_box.Caption());
        m_w->setCheckState(m_box.Value() == vbChecked  ? Qt::Checked
                           : m_box.Value() == vbGrayed ? Qt::PartiallyChecked
                                                       : Qt::Unchecked);
        m_updating = false;
    }
    CheckBox& m_box;
    QCheckBox* m_w;
};

class OptionView : public WidgetView {
  public:
    OptionView(OptionButton& c, QRadioButton* w) : WidgetView(c, w), m_opt(c), m_w(w) {
        // The model keeps the groups; Qt's own exclusivity would fight it.
        w->setAutoExclusive(false);
        QObject::connect(w, &QRadioButton::clicked, this, [this] {
            if (!m_updating && alive()) input::click(m_opt);
            if (alive()) apply();
        });
    }
    void changed(Prop what) override {
        if (what == Prop::Caption || what == Prop::Value)
            apply();
        else
            WidgetView::changed(what);
    }
    void syncAll() override {
        WidgetView::syncAll();
        apply();
    }

  private:
    void apply() {
        m_updating = true;
        m_w->setText(m_opt.Caption());
        m_w->setChecked(m_opt.Value());
        m_updating = false;
    }
    OptionButton& m_opt;
    QRadioButton* m_w;
};

// --- ComboBox and ListBox ---

class ComboView : public WidgetView {
  public:
    ComboView(ComboBox& c, QComboBox* w) : WidgetView(c, w), m_combo(c), m_w(w) {
        QObject::connect(w, qOverload<int>(&QComboBox::activated), this, [this](int i) {
            if (!m_updating && alive()) input::listChosen(m_combo, i);
        });
    }
    void changed(Prop what) override {
        switch (what) {
        case Prop::List:
        case Prop::ListIndex:
        case Prop::Text:
        case Prop::Style:
        case Prop::Locked:
            apply();
            break;
        default:
            WidgetView::changed(what);
        }
    }
    void syncAll() override {
        WidgetView::syncAll();
        apply();
    }

  private:
    void apply() {
        m_updating = true;
        const bool editable = m_combo.Style() != vbComboDropdownList;
        if (m_w->isEditable() != editable) {
            m_w->setEditable(editable);
            if (editable) {
                m_w->lineEdit()->installEventFilter(this);
                QObject::connect(m_w->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
                    if (!m_updating && alive()) input::textEdited(m_combo, t);
                });
            }
        }
        QStringList now;
        for (int i = 0; i < m_w->count(); ++i)
            now << m_w->itemText(i);
        if (now != m_combo.items()) {
            m_w->clear();
            m_w->addItems(m_combo.items());
        }
        m_w->setCurrentIndex(m_combo.ListIndex());
        if (editable && m_w->currentText() != m_combo.Text()) m_w->setEditText(m_combo.Text());
        m_updating = false;
    }
    ComboBox& m_combo;
    QComboBox* m_w;
};

class ListView : public WidgetView {
  public:
    ListView(ListBox& c, QListWidget* w) : WidgetView(c, w), m_list(c), m_w(w) {
        QObject::connect(w, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
            if (m_updating || !alive() || !m_list.Style()) return;
            const int i = m_w->row(item);
            const bool on = item->checkState() == Qt::Checked;
            if (i >= 0 && on != m_list.Selected(i)) input::listSelected(m_list, i, on);
        });
        QObject::connect(w, &QListWidget::itemSelectionChanged, this, [this] {
            if (m_updating || !alive() || m_list.Style()) return;
            if (m_list.MultiSelect() == vbMultiSelectNone) {
                input::listChosen(m_list, m_w->currentRow());
                return;
            }
            for (int i = 0; i < m_w->count(); ++i)
                if (m_w->item(i)->isSelected() != m_list.Selected(i))
                    input::listSelected(m_list, i, m_w->item(i)->isSelected());
        });
    }
    void changed(Prop what) override {
        switch (what) {
        case Prop::List:
        case Prop::ListIndex:
        case Prop::Style:
            apply();
            break;
        default:
            WidgetView::changed(what);
        }
    }
    void syncAll() override {
        WidgetView::syncAll();
        apply();
    }

  private:
    void apply() {
        m_updating = true;
        m_w->setSelectionMode(m_list.MultiSelect() == vbMultiSelectNone ? QAbstractItemView::SingleSelection
                              : m_list.MultiSelect() == vbMultiSelectSimple
                                  ? QAbstractItemView::MultiSelection
                                  : QAbstractItemView::ExtendedSelection);
        QStringList now;
        for (int i = 0; i < m_w->count(); ++i)
            now << m_w->item(i)->text();
        if (now != m_list.items()) {
            m_w->clear();
            m_w->addItems(m_list.items());
        }
        for (int i = 0; i < m_w->count(); ++i) {
            QListWidgetItem* item = m_w->item(i);
            if (m_list.Style()) {
                // Check boxes beside the items: the check is the item's Selected.
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(m_list.Selected(i) ? Qt::Checked : Qt::Unchecked);
            } else {
                item->setSelected(m_list.Selected(i));
            }
        }
        if (m_list.ListIndex() >= 0) m_w->setCurrentRow(m_list.ListIndex(), QItemSelectionModel::NoUpdate);
        m_updating = false;
    }
    ListBox& m_list;
    QListWidget* m_w;
};

// --- CommandButton ---

class ButtonView : public WidgetView {
  public:
    ButtonView(CommandButton& c, QPushButton* w) : WidgetView(c, w), m_button(c), m_w(w) {
        w->setAutoDefault(false);
        QObject::connect(w, &QPushButton::clicked, this, [this] {
            if (alive()) input::click(m_button);
        });
    }
    void changed(Prop what) override {
        if (what == Prop::Caption || what == Prop::Style || what == Prop::Picture)
            apply();
        else
            WidgetView::changed(what);
    }
    void syncAll() override {
        WidgetView::syncAll();
        apply();
    }

  private:
    void apply() {
        m_w->setText(m_button.Caption());
        m_w->setDefault(m_button.Default());
        if (!m_button.Picture().isEmpty()) m_w->setIcon(QPixmap::fromImage(m_button.Picture().image));
    }
    CommandButton& m_button;
    QPushButton* m_w;
};

// --- Containers ---

class FrameView : public WidgetView {
  public:
    FrameView(Frame& c, QGroupBox* w) : WidgetView(c, w), m_frame(c), m_w(w) {}
    void changed(Prop what) override {
        if (what == Prop::Caption || what == Prop::Style)
            m_w->setTitle(m_frame.Caption());
        else
            WidgetView::changed(what);
    }
    void syncAll() override {
        WidgetView::syncAll();
        m_w->setTitle(m_frame.Caption());
        m_w->setFlat(m_frame.BorderStyle() == 0);
    }

  private:
    Frame& m_frame;
    QGroupBox* m_w;
};

class PanelView : public WidgetView {
  public:
    PanelView(Panel3D& c, QFrame* w) : WidgetView(c, w), m_panel(c), m_w(w), m_caption(new QLabel(w)) {
        m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void changed(Prop what) override {
        if (what == Prop::Caption || what == Prop::Style || what == Prop::Geometry || what == Prop::Font)
            apply();
        if (what != Prop::Caption && what != Prop::Style) WidgetView::changed(what);
    }
    void syncAll() override {
        WidgetView::syncAll();
        apply();
    }

  private:
    void apply() {
        const int outer = m_panel.BevelOuter();
        m_w->setFrameShape(outer == 0 && m_panel.BevelInner() == 0 ? QFrame::NoFrame : QFrame::Panel);
        m_w->setFrameShadow(outer == 1 || (outer == 0 && m_panel.BevelInner() == 1) ? QFrame::Sunken
                                                                                    : QFrame::Raised);
        m_w->setLineWidth(std::max(1, m_panel.BevelWidth()));
        m_caption->setText(m_panel.Caption());
        m_caption->setFont(toQFont(m_panel.Font()));
        // 0..2 left, 3..5 right, 6..8 centre; within each top, middle, bottom.
        const int a = m_panel.Alignment();
        const Qt::Alignment h = a / 3 == 0 ? Qt::AlignLeft : a / 3 == 1 ? Qt::AlignRight : Qt::AlignHCenter;
        const Qt::Alignment v = a % 3 == 0 ? Qt::AlignTop : a % 3 == 1 ? Qt::AlignVCenter : Qt::AlignBottom;
        m_caption->setAlignment(h | v);
        const int inset = m_w->frameWidth() + 4;
        m_caption->setGeometry(inset, m_w->frameWidth(), std::max(0, m_w->width() - 2 * inset),
                               std::max(0, m_w->height() - 2 * m_w->frameWidth()));
        m_caption->lower();
    }
    Panel3D& m_panel;
    QFrame* m_w;
    QLabel* m_caption;
};

class PictureView : public WidgetView {
  public:
    PictureView(Control& c, QLabel* w) : WidgetView(c, w), m_w(w) {}
    void changed(Prop what) override {
        if (what == Prop::Picture || what == Prop::Style)
            apply();
        else
            WidgetView::changed(what);
    }
    void syncAll() override {
        WidgetView::syncAll();
        apply();
    }

  private:
    void apply() {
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
    QLabel* m_w;
};

class TabView : public WidgetView {
  public:
    TabView(TabControl& c, QTabWidget* w) : WidgetView(c, w), m_tab(c), m_w(w) {
        QObject::connect(w, &QTabWidget::currentChanged, this, [this](int i) {
            if (!m_updating && alive() && i >= 0 && i != m_tab.Tab()) input::tabChosen(m_tab, i);
        });
        w->tabBar()->installEventFilter(this);
        apply();
    }
    void changed(Prop what) override {
        if (what == Prop::Tabs)
            apply();
        else
            WidgetView::changed(what);
    }
    void syncAll() override {
        WidgetView::syncAll();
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
    void apply() {
        m_updating = true;
        while (m_w->count() < m_tab.Tabs())
            m_w->addTab(new QWidget, QString());
        while (m_w->count() > m_tab.Tabs())
            delete m_w->widget(m_w->count() - 1);
        for (int i = 0; i < m_tab.Tabs(); ++i) {
            m_w->setTabText(i, m_tab.TabCaption(i));
            m_w->setTabEnabled(i, m_tab.TabEnabled(i));
        }
        m_w->setCurrentIndex(m_tab.Tab());
        m_updating = false;
    }
    TabControl& m_tab;
    QTabWidget* m_w;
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
    registerWidgetFactory(ControlKind::TabControl, simple<TabControl, QTabWidget, TabView>());
    registerWidgetFactory(ControlKind::Timer, [](Control& c, QWidget* parent) -> QWidget* {
        new TimerView(static_cast<Timer&>(c), parent);
        return nullptr;
    });
}

} // namespace forms::qt
