// Control arrays: members of one name told apart by Index, some made at design time
// and more loaded at run time (Load arr(n)) and unloaded again (Unload arr(n)).
#pragma once
#include "platform/forms/Control.h"
#include "platform/runtime/RuntimeError.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace forms {

namespace detail {
// Told to the backend and the form when a run-time member comes or goes.
void arrayMemberLoaded(Control& member);
void arrayMemberUnloading(Control& member);
} // namespace detail

//   forms::ControlArray<forms::OptionButton> optLaji{&fraLaji, "optLaji", 3};  // 0..2
//   optLaji.each([this](forms::OptionButton& o) {
//       o.Click = [this, i = o.Index()] { optLaji_Click(i); };
//   });
//   optLaji.Load(3);   optLaji[3].setCaption("Muu");   optLaji.Unload(3);
template <class T> class ControlArray {
  public:
    // Design-time members 0 .. count-1, in that creation order.
    ControlArray(Place where, const QString& name, int count = 1) : m_place(where), m_name(name) {
        for (int i = 0; i < count; ++i)
            addDesignMember(i);
    }
    // Design-time members with the given indexes (gaps allowed, as classic).
    ControlArray(Place where, const QString& name, std::initializer_list<int> indexes)
        : m_place(where), m_name(name) {
        for (int i : indexes)
            addDesignMember(i);
    }

    const QString& Name() const { return m_name; }
    bool exists(int index) const { return m_members.count(index) > 0; }
    // The member; a missing one raises 340.
    T& operator[](int index) const { return member(index); }
    T& operator()(int index) const { return member(index); }
    int Count() const { return static_cast<int>(m_members.size()); }
    int LBound() const { return m_members.empty() ? 0 : m_members.begin()->first; }
    int UBound() const { return m_members.empty() ? -1 : m_members.rbegin()->first; }
    // The members in index order.
    std::vector<T*> members() const {
        std::vector<T*> out;
        for (const auto& [i, m] : m_members)
            out.push_back(m.get());
        return out;
    }

    // Sets every member up now and every member loaded later (event handlers).
    void each(std::function<void(T&)> setup) {
        m_setups.push_back(setup);
        for (auto& [i, m] : m_members)
            setup(*m);
    }

    // Loads a new member at run time: a copy of the first member's design properties,
    // hidden, last in the form's control collection. An existing index raises 360.
    T& Load(int index) {
        if (exists(index)) korvio::raise(360, QStringLiteral("Objekti on jo ladattu"));
        if (m_members.empty()) korvio::raise(korvio::err::ControlArrayElementDoesNotExist);
        const T& first = *m_members.begin()->second;
        auto made = std::make_unique<T>(first.place(), m_name);
        made->setArrayIndex(index);
        made->copyFrom(first);
        made->setVisible(false);
        T& ref = *made;
        m_members.emplace(index, std::move(made));
        m_runtime.push_back(index);
        for (auto& s : m_setups)
            s(ref);
        detail::arrayMemberLoaded(ref);
        return ref;
    }
    // Unloads a member loaded at run time; a design-time member raises 362.
    void Unload(int index) {
        auto it = m_members.find(index);
        if (it == m_members.end()) korvio::raise(korvio::err::ControlArrayElementDoesNotExist);
        if (std::find(m_runtime.begin(), m_runtime.end(), index) == m_runtime.end())
            korvio::raise(362, QStringLiteral("Can't unload controls created at design time"));
        detail::arrayMemberUnloading(*it->second);
        m_members.erase(it);
        m_runtime.erase(std::find(m_runtime.begin(), m_runtime.end(), index));
    }

  private:
    void addDesignMember(int index) {
        auto made = std::make_unique<T>(m_place, m_name);
        made->setArrayIndex(index);
        m_members.emplace(index, std::move(made));
    }
    T& member(int index) const {
        auto it = m_members.find(index);
        if (it == m_members.end()) korvio::raise(korvio::err::ControlArrayElementDoesNotExist);
        return *it->second;
    }

    Place m_place;
    QString m_name;
    std::map<int, std::unique_ptr<T>> m_members;
    std::vector<int> m_runtime;
    std::vector<std::function<void(T&)>> m_setups;
};

} // namespace forms
