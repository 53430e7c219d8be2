#include "platform/print/Fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace print::fonts {

namespace {

// Metrics are taken at 100 pixels per point with hinting off: at that size the
// advances are the font's design advances to well under a twip, and no device
// resolution enters.
constexpr double kRefPixelsPerPoint = kReferencePixelsPerInch / 72.0;

struct Alias {
    const char* name;
    const char* family;
};

// Classic Windows names and the installed fonts drawn in their place.
constexpr Alias kAliases[] = {
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"MS Serif", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Arial Narrow", "Liberation Sans Narrow"},
};

QStringList families() {
    static const QStringList list = QFontDatabase::families();
    return list;
}

QString installedFamily(const QString& name) {
    for (const QString& f : families())
        if (f.compare(name, Qt::CaseInsensitive) == 0) return f;
    return {};
}

QFont referenceFont(const FontSpec& spec) {
    QFont f(spec.family);
    f.setPixelSize(qMax(1, qRound(spec.size * kRefPixelsPerPoint)));
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoFontMerging));
    return f;
}

// Twips per reference pixel: 20 twips a point.
double refToTwips(const FontSpec& spec) {
    const int px = qMax(1, qRound(spec.size * kRefPixelsPerPoint));
    return spec.size * 20.0 / px;
}

// What the metrics depend on: underline and strike-through only draw lines.
struct FontKey {
    QString family;
    double size = 0;
    bool bold = false;
    bool italic = false;
    bool operator==(const FontKey&) const = default;
};

size_t qHash(const FontKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.family, k.size, k.bold, k.italic);
}

bool sameMetrics(const FontKey& k, const FontSpec& spec) {
    return k.size == spec.size && k.bold == spec.bold && k.italic == spec.italic && k.family == spec.family;
}

// A font's metrics and the widths of the texts measured in it: a run of documents
// measures the same labels, headings and amounts over and over, and shaping a text is
// what measuring costs.
struct Measured {
    Measured(const FontSpec& spec, const QFont& font) : fm(font) {
        const double k = refToTwips(spec);
        metrics.ascent = fm.ascent() * k;
        metrics.descent = fm.descent() * k;
        metrics.height = metrics.ascent + metrics.descent;
        metrics.averageCharWidth = fm.averageCharWidth() * k;
        twipsPerPixel = k;
    }
    QFontMetricsF fm;
    Metrics metrics;
    double twipsPerPixel;
    QHash<QString, double> widths;
};

// Widths kept per font before the font's list starts again.
constexpr qsizetype kMaxWidths = 50000;

struct Cache {
    QMutex mutex;
    QHash<FontKey, Measured*> metrics;
    // The font asked for last: a routine prints run after run in one font.
    FontKey lastKey;
    Measured* last = nullptr;
    // Font names as asked, resolved: the families installed do not change while the
    // program runs, and a routine sets its font names for every element it prints.
    QHash<QString, QString> families;
    QHash<QString, QString> canonicalNames;
    ~Cache() { qDeleteAll(metrics); }
};

Cache& cache() {
    static Cache c;
    return c;
}

QString resolveUncached(const QString& name) {
    const QString trimmed = name.trimmed();
    for (const Alias& a : kAliases) {
        if (trimmed.compare(QLatin1String(a.name), Qt::CaseInsensitive) == 0) {
            const QString fam = installedFamily(QLatin1String(a.family));
            if (!fam.isEmpty()) return fam;
        }
    }
    return installedFamily(trimmed);
}

QString canonicalUncached(const QString& name) {
    const QString trimmed = name.trimmed();
    for (const Alias& a : kAliases)
        if (trimmed.compare(QLatin1String(a.name), Qt::CaseInsensitive) == 0 &&
            !installedFamily(QLatin1String(a.family)).isEmpty())
            return QLatin1String(a.name);
    return installedFamily(trimmed);
}

// The answer kept for a name, or found and kept.
QString remembered(QHash<QString, QString>& answers, const QString& name, QString (*find)(const QString&)) {
    {
        QMutexLocker lock(&cache().mutex);
        const auto it = answers.constFind(name);
        if (it != answers.constEnd()) return *it;
    }
    const QString found = find(name);
    QMutexLocker lock(&cache().mutex);
    answers.insert(name, found);
    return found;
}

} // namespace

QString resolveFamily(const QString& name) {
    return remembered(cache().families, name, resolveUncached);
}

QString canonicalName(const QString& name) {
    return remembered(cache().canonicalNames, name, canonicalUncached);
}

QStringList installed() {
    QStringList list = families();
    for (const Alias& a : kAliases)
        if (!installedFamily(QLatin1String(a.family)).isEmpty() &&
            installedFamily(QLatin1String(a.name)).isEmpty())
            list << QLatin1String(a.name);
    list.removeDuplicates();
    std::sort(list.begin(), list.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return list;
}

// The measured font of a spec; the cache's mutex is held.
static Measured& metricsFor(const FontSpec& spec) {
    Cache& c = cache();
    if (c.last && sameMetrics(c.lastKey, spec)) return *c.last;
    FontKey k{spec.family, spec.size, spec.bold, spec.italic};
    auto it = c.metrics.find(k);
    if (it == c.metrics.end()) it = c.metrics.insert(k, new Measured(spec, referenceFont(spec)));
    c.lastKey = k;
    c.last = *it;
    return **it;
}

Metrics metrics(const FontSpec& spec) {
    QMutexLocker lock(&cache().mutex);
    return metricsFor(spec).metrics;
}

double textWidth(const FontSpec& spec, const QString& text) {
    if (text.isEmpty()) return 0;
    QMutexLocker lock(&cache().mutex);
    Measured& m = metricsFor(spec);
    auto it = m.widths.constFind(text);
    if (it == m.widths.constEnd()) {
        if (m.widths.size() >= kMaxWidths) m.widths.clear();
        it = m.widths.insert(text, m.fm.horizontalAdvance(text));
    }
    return *it * m.twipsPerPixel;
}

QFont drawingFont(const FontSpec& spec) {
    QFont f = referenceFont(spec);
    f.setUnderline(spec.underline);
    f.setStrikeOut(spec.strikethru);
    return f;
}

double drawingScale(const FontSpec& spec, double jobDpi) {
    // One reference pixel is refToTwips twips; one job pixel is 1440 / jobDpi twips.
    return refToTwips(spec) * jobDpi / 1440.0;
}

} // namespace print::fonts
