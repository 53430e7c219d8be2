// EuroBasYht2 and EuroBasYhteinen: form-state, grid-width and window-place files applied
// to real windows. The line layouts themselves live in LayoutFiles.cpp.
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/Helpers.h"
#include "foundation/LayoutFiles.h"
#include "foundation/Lomaketila.h"
#include "foundation/Kirjoitusketju.h"

#include "platform/forms/Backend.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Grid.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace foundation {
namespace {

const QString kMerkki = QStringLiteral("¿");

bool kattaa(const forms::Control& c, const LomaketilanTapa& tapa) {
    if (!tapa.lajit.isEmpty() && !tapa.lajit.contains(c.kind())) return false;
    return tapa.nimet.isEmpty() || tapa.nimet.contains(c.Name());
}

QString arvo(forms::Control& c) {
    switch (c.kind()) {
    case forms::ControlKind::TextBox:
        return static_cast<forms::TextBox&>(c).Text();
    case forms::ControlKind::CheckBox:
        return QString::number(static_cast<forms::CheckBox&>(c).Value());
    case forms::ControlKind::ComboBox:
        return static_cast<forms::ComboBox&>(c).Text();
    case forms::ControlKind::ListBox:
        return static_cast<forms::ListBox&>(c).Text();
    case forms::ControlKind::OptionButton:
        return static_cast<forms::OptionButton&>(c).Value() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return c.defaultValue().toString();
    }
}

QString tallennettava(forms::Control& c, const LomaketilanTapa& tapa) {
    if (tapa.sisalto == LomaketilanTapa::Sisalto::Vari && c.kind() != forms::ControlKind::OptionButton)
        return QString::number(c.BackColor());
    return arvo(c);
}

bool tosi(const QString& v) {
    return v == QLatin1String("True") || v == QLatin1String("Tosi");
}

void sovita(forms::Control& c, const QString& value, const LomaketilanTapa& tapa) {
    switch (c.kind()) {
    case forms::ControlKind::ComboBox: {
        auto& cbo = static_cast<forms::ComboBox&>(c);
        if (tapa.yhdistelma == LomaketilanTapa::Yhdistelma::Kuukausilista) {
            int i = -1;
            if (c.Name() == QLatin1String("listKuuhun")) {
                for (int n = cbo.ListCount() - 1; n >= 0 && i < 0; --n)
                    if (cbo.List(n) == value) i = n;
            } else {
                i = cbo.findItem(value, true);
            }
            if (i >= 0) cbo.setListIndex(i);
            break;
        }
        const int i = cbo.findItem(value, true);
        if (i >= 0)
            cbo.setListIndex(i);
        else if (cbo.Style() != forms::vbComboDropdownList)
            cbo.setText(value);
        break;
    }
    case forms::ControlKind::OptionButton:
        static_cast<forms::OptionButton&>(c).setValue(tosi(value));
        break;
    case forms::ControlKind::CheckBox:
        static_cast<forms::CheckBox&>(c).setValue(tosi(value) || value == QLatin1String("1") ? 1 : 0);
        break;
    default:
        if (tapa.muutVarina)
            c.setBackColor(rt::CLng(value));
        else
            c.setDefaultValue(value);
        break;
    }
    if (c.kind() == forms::ControlKind::TextBox) {
        auto& txt = static_cast<forms::TextBox&>(c);
        if (txt.MultiLine()) txt.setText(multiLineText(txt.Text()));
    }
}

} // namespace

QList<forms::ControlKind> lomakkeenTallennettavatLajit() {
    using K = forms::ControlKind;
    return {K::TextBox, K::CheckBox, K::ComboBox, K::ListBox, K::OptionButton};
}

QString lomakeAvain(const forms::Control& c, const LomaketilanTapa& tapa) {
    if (!kattaa(c, tapa)) return {};
    const QString perus = tapa.avain == LomaketilanTapa::Avain::Tagi ? c.Tag() : c.Name();
    return c.isArrayMember() ? perus + QLatin1Char('(') + QString::number(c.Index()) + QLatin1Char(')') : perus;
}

QStringList lomaketilanRivit(forms::Form& form, const LomaketilanTapa& tapa) {
    QStringList lines;
    for (forms::Control* c : form.Controls()) {
        if (!kattaa(*c, tapa)) continue;
        QString value = tallennettava(*c, tapa);
        if (tapa.rivinvaihdot == LomaketilanTapa::Rivinvaihdot::Kaikissa) {
            value.replace(QStringLiteral("\r\n"), kMerkki);
            value.replace(QLatin1Char('\r'), kMerkki);
            value.replace(QLatin1Char('\n'), kMerkki);
            lines << formStateLine(lomakeAvain(*c, tapa), -1, value);
        } else {
            const bool multiLine =
                c->kind() == forms::ControlKind::TextBox && static_cast<forms::TextBox*>(c)->MultiLine();
            lines << formStateLine(lomakeAvain(*c, tapa), -1, value, multiLine);
        }
    }
    return lines;
}

void sovitaLomaketila(forms::Form& form, const QList<FormStateEntry>& rivit, const LomaketilanTapa& tapa) {
    for (const FormStateEntry& e : rivit) {
        for (forms::Control* c : form.Controls()) {
            if (kattaa(*c, tapa) && lomakeAvain(*c, tapa) == e.name) {
                sovita(*c, e.value, tapa);
                break;
            }
        }
    }
}

void writeFormStateLines(const QString& path, const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    const QByteArray cp1252 = rt::encode(text, rt::CodePage::Windows1252);
    if (!rt::readsAsUtf8(cp1252) && rt::decode(cp1252, rt::CodePage::Windows1252) == text)
        rt::writeBytes(path, cp1252);
    else
        rt::writeBytes(path, text.toUtf8());
}

forms::Geometry ikkunanVapaaAlue(const forms::Form& form) {
    if (form.MDIChild())
        if (const forms::MDIForm* main = forms::MainWindow())
            return {0, 0, main->ScaleWidth(), main->ScaleHeight()};
    return forms::backend().screenArea();
}

forms::Geometry sovitaAlueeseen(const forms::Geometry& paikka, const forms::Geometry& alue) {
    if (alue.Width <= 0 || alue.Height <= 0) return paikka;
    forms::Geometry g = paikka;
    g.Width = std::min(g.Width, alue.Width);
    g.Height = std::min(g.Height, alue.Height);
    // Compared, never added to the stored edge, so that a place far out cannot overflow.
    g.Left = std::max(alue.Left, std::min(g.Left, alue.Left + (alue.Width - g.Width)));
    g.Top = std::max(alue.Top, std::min(g.Top, alue.Top + (alue.Height - g.Height)));
    return g;
}

namespace {

// One window of a layout along one direction: its first and last edge and the least length
// it needs (0: none, never more than it has).
struct Jana {
    qint64 alku;
    qint64 loppu;
    qint64 tarve;
};

// The windows' new edges along one direction, the layout squeezed into the area's length
// from its start. Between every two neighbouring edges of the windows lies a stretch; all
// stretches shrink by one factor, except those of a window that would come out shorter than
// it needs: they shrink only as far as it allows, and the others take up the rest. When
// the needs cannot all be met, every stretch shrinks alike. Edges are rounded as edges, so
// windows whose edges met or stood apart still do. A layout that fits is left as it is.
QList<std::pair<int, int>> puristaSuunta(const QList<Jana>& janat, int alueenAlku, int pituus) {
    QList<std::pair<int, int>> tulos;
    std::vector<qint64> rajat{alueenAlku};
    for (const Jana& j : janat) {
        rajat.push_back(j.alku);
        rajat.push_back(j.loppu);
        tulos.append({int(j.alku), int(j.loppu)});
    }
    std::sort(rajat.begin(), rajat.end());
    rajat.erase(std::unique(rajat.begin(), rajat.end()), rajat.end());
    if (rajat.back() - rajat.front() <= pituus) return tulos;
    auto kohta = [&rajat](qint64 x) {
        return size_t(std::lower_bound(rajat.begin(), rajat.end(), x) - rajat.begin());
    };
    const size_t n = rajat.size() - 1;
    auto pala = [&rajat](size_t v) { return double(rajat[v + 1] - rajat[v]); };
    std::vector<double> venyma(n);
    std::vector<bool> kiinnitetty(n, false);
    bool riittaa = true;
    for (size_t kierros = 0; kierros <= n; ++kierros) {
        double vapaat = 0, kiinnitetyt = 0;
        for (size_t v = 0; v < n; ++v) {
            if (kiinnitetty[v])
                kiinnitetyt += venyma[v];
            else
                vapaat += pala(v);
        }
        if (vapaat <= 0) break;
        const double kerroin = std::min(1.0, (pituus - kiinnitetyt) / vapaat);
        if (kerroin < 0) {
            riittaa = false;
            break;
        }
        bool korjattiin = false;
        for (const Jana& j : janat) {
            double kiintea = 0, vapaa = 0;
            for (size_t v = kohta(j.alku); v < kohta(j.loppu); ++v) {
                if (kiinnitetty[v])
                    kiintea += venyma[v];
                else
                    vapaa += pala(v);
            }
            if (kiintea + kerroin * vapaa + 0.5 >= double(j.tarve) || vapaa <= 0) continue;
            // This window keeps what it needs: its free stretches are fixed at the factor
            // that gives it that, and the rest are measured again.
            const double oma = std::min(1.0, (double(j.tarve) - kiintea) / vapaa);
            for (size_t v = kohta(j.alku); v < kohta(j.loppu); ++v)
                if (!kiinnitetty[v]) {
                    venyma[v] = oma * pala(v);
                    kiinnitetty[v] = true;
                }
            korjattiin = true;
            break;
        }
        if (korjattiin) continue;
        for (size_t v = 0; v < n; ++v)
            if (!kiinnitetty[v]) venyma[v] = kerroin * pala(v);
        break;
    }
    double yhteensa = 0;
    for (double v : venyma)
        yhteensa += v;
    if (!riittaa || yhteensa > pituus + 0.5) {
        const double kerroin = double(pituus) / double(rajat.back() - rajat.front());
        for (size_t v = 0; v < n; ++v)
            venyma[v] = kerroin * pala(v);
    }
    // The first edge (the area's start, or a window's edge before it) goes to the area's start.
    std::vector<int> uudet(rajat.size());
    double x = alueenAlku;
    for (size_t v = 0; v < rajat.size(); ++v) {
        uudet[v] = int(std::llround(x));
        if (v < n) x += venyma[v];
    }
    for (qsizetype i = 0; i < janat.size(); ++i)
        tulos[i] = {uudet[kohta(janat[i].alku)], uudet[kohta(janat[i].loppu)]};
    return tulos;
}

} // namespace

QList<forms::Geometry> sovitaAsetelmaAlueeseen(const QList<forms::Geometry>& paikat,
                                               const forms::Geometry& alue,
                                               const QList<forms::Geometry>& tarpeet) {
    QList<forms::Geometry> tulos = paikat;
    if (alue.Width <= 0 || alue.Height <= 0) return tulos;
    // Only places within four times the area's size on every side make the layout (a 4K
    // screen is less than four times as wide as 1024 x 768); one further out, typed into the
    // file or dragged far away, is fitted alone and does not shrink the others to nothing.
    // In 64 bits, so that a place far out cannot overflow.
    auto asetelmassa = [&alue](const forms::Geometry& p) {
        const qint64 w = 4 * qint64(alue.Width), h = 4 * qint64(alue.Height);
        return p.Left >= alue.Left - w && p.Top >= alue.Top - h &&
               qint64(p.Left) + std::max(0, p.Width) <= alue.Left + w &&
               qint64(p.Top) + std::max(0, p.Height) <= alue.Top + h;
    };
    QList<qsizetype> mukana;
    QList<Jana> vaaka, pysty;
    for (qsizetype i = 0; i < paikat.size(); ++i) {
        const forms::Geometry& p = paikat[i];
        if (!asetelmassa(p)) continue;
        const forms::Geometry tarve = i < tarpeet.size() ? tarpeet[i] : forms::Geometry{};
        const int w = std::max(0, p.Width), h = std::max(0, p.Height);
        mukana.append(i);
        vaaka.append({p.Left, qint64(p.Left) + w, std::clamp(tarve.Width, 0, w)});
        pysty.append({p.Top, qint64(p.Top) + h, std::clamp(tarve.Height, 0, h)});
    }
    const auto x = puristaSuunta(vaaka, alue.Left, alue.Width);
    const auto y = puristaSuunta(pysty, alue.Top, alue.Height);
    for (qsizetype k = 0; k < mukana.size(); ++k) {
        forms::Geometry& g = tulos[mukana[k]];
        g = {x[k].first, y[k].first, x[k].second - x[k].first, y[k].second - y[k].first};
    }
    for (forms::Geometry& g : tulos)
        g = sovitaAlueeseen(g, alue);
    return tulos;
}

} // namespace foundation

namespace EuroBasYht2 {
namespace {

// The main form-state file: values of the five kinds by name, breaks only in multi-line
// text boxes, any control matched when read.
foundation::LomaketilanTapa paaTapa() {
    foundation::LomaketilanTapa t;
    t.lajit = foundation::lomakkeenTallennettavatLajit();
    t.rivinvaihdot = foundation::LomaketilanTapa::Rivinvaihdot::Monirivisessa;
    return t;
}

foundation::LomaketilanTapa paaLukuTapa() {
    foundation::LomaketilanTapa t = paaTapa();
    t.lajit.clear();
    return t;
}

QStringList formStateLines(forms::Form& form) {
    return foundation::lomaketilanRivit(form, paaTapa());
}

void applyEntries(forms::Form& form, const QList<foundation::FormStateEntry>& entries) {
    foundation::sovitaLomaketila(form, entries, paaLukuTapa());
}

QString scramble(const QString& line) {
    auto& hook = salausHook();
    if (!hook) korvio::raise(korvio::err::InvalidProcedureCall, QStringLiteral("Salausta ei ole asennettu"));
    return hook(line);
}

void saveFailed(const QString& title) {
    se_NaytaVirhe(title);
}

// The first grid of either kind, in creation order.
forms::Grid* firstGrid(forms::Form& form) {
    for (forms::Control* c : form.Controls())
        if (c->kind() == forms::ControlKind::DBGrid || c->kind() == forms::ControlKind::TDBGrid)
            return static_cast<forms::Grid*>(c);
    return nullptr;
}

} // namespace



std::function<QString(const QString&)>& salausHook() {
    static std::function<QString(const QString&)> hook;
    return hook;
}

namespace {

// se_TallennaFormi's box for the failure being handled.
void formiEiTallentunut(const QString& path) {
    saveFailed(QStringLiteral("Pulma lomakkeen oletustekstien tallennuksessa") + QLatin1Char('\n') +
               QStringLiteral("Tiedostonimi = '") + path + QLatin1Char('\'') + QLatin1Char('\n') +
               QStringLiteral("Numero = ") + QString::number(rt::FreeFile()));
}

} // namespace

void se_TallennaFormi(const QString& path, forms::Form& form) {
    try {
        tallennaFormiTaysiLevyNostaen(path, form);
    } catch (...) {
        formiEiTallentunut(path);
    }
}

void tallennaFormiTaysiLevyNostaen(const QString& path, forms::Form& form) {
    try {
        foundation::writeFormStateLines(path, formStateLines(form));
    } catch (const korvio::RuntimeError& e) {
        if (e.number == korvio::err::DiskFull) throw;
        formiEiTallentunut(path);
    } catch (...) {
        formiEiTallentunut(path);
    }
}

void se_LueFormi(const QString& path, forms::Form& form) {
    try {
        applyEntries(form, foundation::readFormState(path));
    } catch (const korvio::RuntimeError& e) {
        se_NaytaVirhe(QStringLiteral("Pulma lomakkeen oletusarvoja luettaessa") + QString::number(e.number));
    } catch (...) {
        se_NaytaVirhe(QStringLiteral("Pulma lomakkeen oletusarvoja luettaessa"));
    }
}

void se_TallennaFormiSalattuna(const QString& path, forms::Form& form) {
    try {
        QStringList lines = formStateLines(form);
        for (QString& line : lines)
            line = scramble(line);
        foundation::writeFormStateLines(path, lines);
    } catch (...) {
        saveFailed(QStringLiteral("Pulma lomakkeen oletustekstien tallennuksessa"));
    }
}

void se_LueFormiSalattuna(const QString& path, forms::Form& form) {
    try {
        if (!fe_OnkoTiedosto(path)) return;
        QList<foundation::FormStateEntry> entries;
        for (const QString& line : rt::readLines(path))
            if (auto e = foundation::parseFormStateLine(scramble(line))) entries.append(*e);
        applyEntries(form, entries);
    } catch (const korvio::RuntimeError& e) {
        se_NaytaVirhe(QStringLiteral("Pulma lomakkeen oletusarvoja luettaessa") + QString::number(e.number));
    } catch (...) {
        se_NaytaVirhe(QStringLiteral("Pulma lomakkeen oletusarvoja luettaessa"));
    }
}

void se_TallennaGridLeveydet(forms::Form& form, const QString& path) {
    // A company that a full disk kept from opening goes without writing anything.
    if (fe_KirjoitusSeis()) return;
    suojattu(2009, QStringLiteral("euro"), QStringLiteral("se_TallennaGridLeveydet"), [&] {
        QList<foundation::GridColumnState> columns;
        if (forms::Grid* g = firstGrid(form))
            for (int n = 0; n < g->ColumnCount(); ++n)
                columns.append({double(g->Columns(n).Width()), g->Columns(n).Visible()});
        rt::writeLines(path, foundation::gridWidthLines(columns));
    });
}

void se_LueGridLeveydet(forms::Form& form, const QString& path) {
    suojattu(2010, QStringLiteral("euro"), QStringLiteral("se_LueGridLeveydet"), [&] {
        forms::Grid* g = firstGrid(form);
        if (!g) return;
        const auto stored = foundation::readGridWidths(path, g->ColumnCount());
        if (!stored) return;
        for (int n = 0; n < stored->size(); ++n) {
            forms::GridColumn& col = g->Columns(n);
            col.setWidth(foundation::storedInt((*stored)[n].width).value_or(0));
            col.setVisible((*stored)[n].visible);
        }
    });
}

} // namespace EuroBasYht2

namespace EuroBasYhteinen {
namespace {

std::vector<forms::Form*> childWindows() {
    std::vector<forms::Form*> children;
    for (forms::Form* f : forms::Forms())
        if (f->MDIChild() && !f->isMDIForm()) children.push_back(f);
    return children;
}

// A window whose stored place did not fit the room there was when it was read: the place as
// stored and how the window stood right after it was fitted. While the window still stands
// so, writing the places keeps the stored one: opening on a smaller screen is no reason to
// forget the place the user set on a larger one. A place the user changes is written as it is.
struct SovitettuPaikka {
    foundation::WindowPlace tallennettu;
    int tila = forms::vbNormal;
    forms::Geometry sovitettu;
};

// By place file and window name.
QHash<QString, SovitettuPaikka>& sovitetut() {
    static QHash<QString, SovitettuPaikka> paikat;
    return paikat;
}

QString sovitetunAvain(const QString& path, const QString& formName) {
    return path + QLatin1Char('\n') + formName;
}

const bool g_sovitetutNollaus = (Globaalit::addSharedStateReset([] { sovitetut().clear(); }), true);

// The place to write for the window: the stored one while the window stands as it was fitted.
foundation::WindowPlace kirjoitettavaPaikka(const QString& path, const forms::Form& f) {
    const auto s = sovitetut().constFind(sovitetunAvain(path, f.Name()));
    if (s != sovitetut().constEnd() && s->tila == f.WindowState() && s->sovitettu == f.geometry())
        return s->tallennettu;
    return {f.WindowState(), double(f.Height()), double(f.Left()), double(f.Top()), double(f.Width())};
}

} // namespace

QString fe_KontrollinIndeksi(const forms::Control& control) {
    return control.isArrayMember() ? QString::number(control.Index()) : QString();
}

void se_TallennaIkkunoidenPaikat(const QString& fileName) {
    // A company that a full disk kept from opening goes without writing anything.
    if (EuroBasYht2::fe_KirjoitusSeis()) return;
    try {
        const QString path = foundation::joinPath(gFirmanPolku, fileName);
        QStringList lines;
        for (forms::Form* f : childWindows())
            lines << foundation::windowPlaceLines(f->Name(), kirjoitettavaPaikka(path, *f));
        rt::writeLines(path, lines);
    } catch (...) {
        EuroBasYht2::se_NaytaVirhe(QStringLiteral("Pulma ikkunoiden paikkojen tallennuksessa"));
    }
}

void se_LueIkkunoidenPaikat(const QString& fileName) {
    const QString path = foundation::joinPath(gFirmanPolku, fileName);
    forms::Form* active = forms::ActiveForm();
    QString placing;
    try {
        // Every window's place from one reading of the file (see readWindowPlace).
        const rt::FileReadScope yksiLuku;
        if (EuroBasYht2::fe_OnkoTiedosto(path)) {
            struct Luettu {
                forms::Form* f;
                foundation::WindowPlace paikka;
            };
            QList<Luettu> luetut;
            QList<forms::Geometry> tallennetut, tarpeet;
            for (forms::Form* f : childWindows()) {
                placing = f->Name();
                sovitetut().remove(sovitetunAvain(path, f->Name()));
                const auto place = foundation::readWindowPlace(path, f->Name());
                if (!place) continue;
                luetut.append({f, *place});
                tallennetut.append({foundation::storedInt(place->left).value_or(0),
                                    foundation::storedInt(place->top).value_or(0),
                                    foundation::storedInt(place->width).value_or(0),
                                    foundation::storedInt(place->height).value_or(0)});
                tarpeet.append(f->leastWorkingSize());
            }
            // Places stored on a larger screen (or in a larger main window) are fitted into
            // the room there is now as one layout, so that no edge, button or panel of a
            // window lies out of reach, windows that stood side by side still do and each
            // keeps what its work needs where the room allows; the file keeps the stored
            // places. The child windows share the main window's room.
            const QList<forms::Geometry> sovitetutPaikat =
                luetut.isEmpty() ? QList<forms::Geometry>()
                                 : foundation::sovitaAsetelmaAlueeseen(
                                       tallennetut, foundation::ikkunanVapaaAlue(*luetut.first().f), tarpeet);
            for (qsizetype i = 0; i < luetut.size(); ++i) {
                forms::Form* f = luetut[i].f;
                const foundation::WindowPlace& place = luetut[i].paikka;
                placing = f->Name();
                f->setWindowState(forms::vbNormal);
                f->setHeight(tallennetut[i].Height);
                f->setLeft(tallennetut[i].Left);
                f->setTop(tallennetut[i].Top);
                f->setWidth(tallennetut[i].Width);
                const forms::Geometry& sovitettu = sovitetutPaikat[i];
                const bool sovitettiin = sovitettu != f->geometry();
                if (sovitettiin) f->Move(sovitettu.Left, sovitettu.Top, sovitettu.Width, sovitettu.Height);
                f->setWindowState(place.windowState);
                if (sovitettiin)
                    sovitetut().insert(sovitetunAvain(path, f->Name()),
                                       {place, f->WindowState(), f->geometry()});
            }
        } else if (gTuotekoodi == QLatin1String("XD")) {
            // The payroll sibling lays its windows side by side when nothing is stored.
            forms::MDIForm* main = forms::MainWindow();
            const int rest = main ? main->ScaleWidth() - 5910 : 0;
            for (forms::Form* f : childWindows()) {
                placing = f->Name();
                if (f->Name() == QLatin1String("frmPalkanlasku"))
                    f->Move(0, forms::Form::Keep, 5910);
                else if (rest > 0)
                    f->Move(5910, forms::Form::Keep, rest);
            }
        }
        if (active && active->isLoaded() && active->Visible()) active->SetFocus();
    } catch (const korvio::RuntimeError& e) {
        if (e.number != korvio::err::WindowCannotBeMoved)
            EuroBasYht2::se_NaytaVirhe(QStringLiteral("Pulma ikkunoiden paikkoja luettaessa:") + placing);
    } catch (...) {
        EuroBasYht2::se_NaytaVirhe(QStringLiteral("Pulma ikkunoiden paikkoja luettaessa:") + placing);
    }
}

} // namespace EuroBasYhteinen
