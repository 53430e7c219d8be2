#include "platform/forms/Forms.h"

#include "platform/forms/FormsInternal.h"
#include "platform/forms/Headless.h"
#include "platform/forms/Keys.h"
#include "platform/runtime/TextFile.h"

#include <algorithm>

namespace forms {

FormsState& FormsState::get() {
    static FormsState state;
    return state;
}

bool FormsState::alive(const Form* f) {
    const auto& c = get().constructed;
    return f && std::find(c.begin(), c.end(), f) != c.end();
}

Backend& backend() {
    auto& s = FormsState::get();
    if (!s.backend) s.backend = std::make_unique<HeadlessBackend>();
    return *s.backend;
}

void setBackend(std::unique_ptr<Backend> b) {
    FormsState::get().backend = std::move(b);
}

std::vector<Form*> Forms() {
    return FormsState::get().loaded;
}

Form* ActiveForm() {
    auto& s = FormsState::get();
    return FormsState::alive(s.active) && s.active->isLoaded() ? s.active : nullptr;
}

Control* ActiveControl() {
    Form* f = ActiveForm();
    return f ? f->ActiveControl() : nullptr;
}

MDIForm* MainWindow() {
    for (Form* f : FormsState::get().loaded)
        if (f->isMDIForm()) return static_cast<MDIForm*>(f);
    return nullptr;
}

namespace detail {

Form* findDefault(std::type_index type) {
    auto& d = FormsState::get().defaults;
    auto it = d.find(type);
    return it == d.end() ? nullptr : it->second.get();
}

Form* defaultInstance(std::type_index type, FormFactory make) {
    auto& s = FormsState::get();
    auto it = s.defaults.find(type);
    if (it != s.defaults.end() && !it->second->wasUnloaded()) return it->second.get();
    if (it != s.defaults.end()) {
        // Code may still hold the old window (its own Unload is on the stack): keep it alive
        // until the next time the class is made afresh. Copies older than that are freed, so
        // a window opened and closed again and again takes no more memory.
        if (!it->second->isLoaded()) {
            std::erase_if(s.kept, [type](const std::unique_ptr<Form>& k) {
                if (!k || !k->wasUnloaded() || k->isLoaded()) return false;
                const Form& old = *k;
                return std::type_index(typeid(old)) == type;
            });
            s.kept.push_back(std::move(it->second));
            s.defaults.erase(it);
        } else {
            return it->second.get();
        }
    }
    auto made = make();
    Form* f = made.get();
    s.defaults.emplace(type, std::move(made));
    return f;
}

void keepInstance(std::unique_ptr<Form> form) {
    FormsState::get().kept.push_back(std::move(form));
}

} // namespace detail

void resetAll() {
    auto& s = FormsState::get();
    // Child windows and dialogs before the main window, latest first.
    for (int round = 0; round < 3 && !s.loaded.empty(); ++round) {
        auto loaded = s.loaded;
        std::stable_sort(loaded.begin(), loaded.end(),
                         [](Form* a, Form* b) { return !a->isMDIForm() && b->isMDIForm(); });
        for (Form* f : loaded) {
            if (!FormsState::alive(f) || !f->isLoaded()) continue;
            try {
                f->Unload();
            } catch (...) {
            }
        }
    }
    // Whatever refused to unload goes anyway.
    s.modal.clear();
    s.active = nullptr;
    s.activation.clear();
    s.defaults.clear();
    s.kept.clear();
    s.loaded.clear();
    s.mousePointer = vbDefault;
}

void shutdown() {
    resetAll();
    FormsState::get().backend.reset();
}

void setApplicationTitle(const QString& title) {
    FormsState::get().appTitle = title;
}

QString applicationTitle() {
    return FormsState::get().appTitle;
}

int MsgBox(const QString& prompt, int buttons, const QString& title) {
    MsgBoxRequest r{prompt, buttons, title.isEmpty() ? applicationTitle() : title};
    return backend().msgBox(r);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    InputBoxRequest r{prompt, title.isEmpty() ? applicationTitle() : title, defaultText};
    return backend().inputBox(r).value_or(QString());
}

QString BrowseForFolder(const QString& title, const QString& startDir) {
    const QString picked = backend().folderDialog(title, startDir).value_or(QString());
    if (picked.isEmpty()) return picked;
    // The folder picked leads on only through links of the user's own or the system's, as a
    // name picked in a file dialog: another account's link on the way (in a folder that the
    // group shares, say) is told, naming it, and the pick counts as cancelled. The folder is
    // given as picked; the routines that work in it walk it again under the same rule.
    try {
        (void)rt::chosenPath(picked);
    } catch (const rt::ForeignLink& e) {
        MsgBox(e.description, vbExclamation);
        return QString();
    }
    return picked;
}

void SendKeys(const QString& keys, bool wait) {
    auto strokes = parseSendKeys(keys); // a bad string fails here, in the caller's routine
    auto work = [strokes] {
        for (const KeyStroke& k : strokes) {
            Form* f = ActiveForm();
            if (!f) return;
            input::stroke(*f, k.keyCode, k.shift, k.keyAscii);
        }
    };
    if (wait)
        work();
    else
        backend().post(work);
}

int DoEvents() {
    backend().doEvents();
    return static_cast<int>(FormsState::get().loaded.size());
}

int ScreenWidth() {
    return backend().screenArea().Width;
}

int ScreenHeight() {
    return backend().screenArea().Height;
}

int TwipsPerPixel() {
    return backend().twipsPerPixel();
}

int MousePointer() {
    return FormsState::get().mousePointer;
}

void setMousePointer(int pointer) {
    FormsState::get().mousePointer = pointer;
    backend().setMousePointer(pointer);
}

void Beep() {
    backend().beep();
}

} // namespace forms
