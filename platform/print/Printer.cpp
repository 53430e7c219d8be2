// Printer object: device, paper, scale and font state.
#include "platform/print/Printer.h"

#include "platform/print/Fonts.h"
#include "platform/print/PageSizes.h"
#include "platform/runtime/RuntimeError.h"

#include <cmath>

namespace print {

using korvio::raise;
namespace err = korvio::err;

namespace {
// Without a device the page still has a size, so that properties read sensibly.
constexpr int kNoDeviceDpi = 600;
} // namespace

// The name is what the program reads back, the family is the installed font it resolves to. When
// nothing matches Arial, only the family falls back, so FontName-style state still says Arial.
Printer::Printer() {
    m_s.font.name = QStringLiteral("Arial");
    m_s.font.family = fonts::resolveFamily(m_s.font.name);
    if (m_s.font.family.isEmpty()) m_s.font.family = QStringLiteral("Liberation Sans");
}

Printer::~Printer() {
    // A job still open here is aborted, not ended, so destroying the object does not finish a
    // half-made document.
    if (m_job) m_job->abortJob();
}

// --- Device -------------------------------------------------------------------

void Printer::setDevice(std::shared_ptr<Backend> device) {
    // A job running on the device is ended before the device changes. Under a redirection the open
    // job belongs to the redirection target, so it runs on, and the new device comes into use once
    // the last redirection is popped.
    if (m_job && m_redirects.empty()) EndDoc();
    m_device = std::move(device);
}

void Printer::pushRedirect(std::shared_ptr<Backend> target) {
    // The open job must end first: activeBackend prefers the job to the redirections, so its later
    // output would otherwise still go to the old backend. If EndDoc raises, the target is not
    // pushed.
    if (m_job) EndDoc();
    m_redirects.push_back(std::move(target));
}

void Printer::popRedirect() {
    // The redirection goes first, so that a job that fails to end cannot keep it.
    if (!m_redirects.empty()) m_redirects.pop_back();
    // m_job holds its own reference to the backend, so the job still ends on the redirected target
    // although that has left the stack.
    if (m_job) EndDoc();
}

std::shared_ptr<Backend> Printer::activeBackend() const {
    // An open job keeps the backend it started on. After it comes the innermost redirection, then
    // the device, which may be null, so callers must check the result.
    if (m_job) return m_job;
    if (!m_redirects.empty()) return m_redirects.back();
    return m_device;
}

QString Printer::DeviceName() const {
    const auto b = activeBackend();
    return b ? b->deviceName() : QString();
}

QString Printer::DriverName() const {
    const auto b = activeBackend();
    return b ? b->driverName() : QString();
}

QString Printer::Port() const {
    const auto b = activeBackend();
    return b ? b->port() : QString();
}

double Printer::TwipsPerPixelX() const {
    return geometry().tppx;
}
double Printer::TwipsPerPixelY() const {
    return geometry().tppy;
}

void Printer::setTrackDefault(bool on) {
    m_s.trackDefault = on;
    // Each object stores the flag, but only the shared printer() object moves to the default
    // printer at once. Turning the flag off leaves the present device in place.
    if (on && this == &printer()) UseDefaultPrinter();
}

void Printer::requireDevice() const {
    if (!activeBackend()) raise(err::PrinterError);
}

PageSetup Printer::pageSetup() const {
    PageSetup s;
    s.paperSize = m_s.paperSize;
    s.orientation = m_s.orientation;
    // Sizes are taken as for portrait and turned here for landscape: a user size of 6000 x 9000
    // twips comes out as 9000 x 6000. A size that is not valid falls back to A4, so the later
    // divisions have a real page to work on.
    QSizeF portrait = m_s.paperSize == vbPRPSUser ? m_s.userPaperTwips : paperTwips(m_s.paperSize);
    if (!portrait.isValid()) portrait = paperTwips(vbPRPSA4);
    s.paperTwips = m_s.orientation == vbPRORLandscape ? portrait.transposed() : portrait;
    s.copies = m_s.copies;
    if (const auto b = activeBackend()) {
        s.dpiX = b->dpiX();
        s.dpiY = b->dpiY();
        // Asked last, because the backend is handed the setup with its paper, orientation and
        // resolution already filled in.
        s.marginsTwips = b->margins(s);
    } else {
        s.dpiX = s.dpiY = kNoDeviceDpi;
        s.marginsTwips =
            QMarginsF(kDefaultMarginTwips, kDefaultMarginTwips, kDefaultMarginTwips, kDefaultMarginTwips);
    }
    return s;
}

// Takes the printable size and the pixel size from one pageSetup call, so they agree with each
// other and a caller that needs several of them builds the setup once.
Printer::Geometry Printer::geometry() const {
    const PageSetup s = pageSetup();
    const QSizeF p = s.printableTwips();
    return {p.width(), p.height(), s.twipsPerPixelX(), s.twipsPerPixelY()};
}

// --- Paper --------------------------------------------------------------------

void Printer::setOrientation(int orientation) {
    requireDevice();
    if (orientation != vbPRORPortrait && orientation != vbPRORLandscape) raise(err::InvalidPropertyValue);
    // Setting the value it already has is accepted even in the middle of a page; only a real
    // change is refused there.
    if (orientation == m_s.orientation) return;
    if (m_pageStarted)
        raise(kErrPropertyWithinPage,
              QStringLiteral("Ominaisuutta 'Orientation' ei voi asettaa kesken sivun"));
    m_s.orientation = orientation;
}

void Printer::setPaperSize(int paperSize) {
    requireDevice();
    if (paperSize != vbPRPSUser && !paperTwips(paperSize).isValid()) raise(err::InvalidPropertyValue);
    if (paperSize == m_s.paperSize) return;
    if (m_pageStarted)
        raise(kErrPropertyWithinPage, QStringLiteral("Ominaisuutta 'PaperSize' ei voi asettaa kesken sivun"));
    if (paperSize == vbPRPSUser && !m_s.userPaperTwips.isValid())
        m_s.userPaperTwips = pageSetup().paperTwips; // keeps the current size
    m_s.paperSize = paperSize;
}

void Printer::setCopies(int copies) {
    requireDevice();
    if (copies < 1 || copies > 9999) raise(err::InvalidPropertyValue);
    m_s.copies = copies;
}

double Printer::Width() const {
    return pageSetup().paperTwips.width();
}
double Printer::Height() const {
    return pageSetup().paperTwips.height();
}

void Printer::setWidth(double twips) {
    requireDevice();
    if (twips <= 0) raise(err::InvalidPropertyValue);
    if (m_pageStarted)
        raise(kErrPropertyWithinPage, QStringLiteral("Ominaisuutta 'Width' ei voi asettaa kesken sivun"));
    // The other side is read as the caller sees it, before paperSize changes, and the result is
    // turned back to portrait for storing. In landscape with a paper of 16000 x 11000, a width of
    // 15000 gives 15000 x 11000, stored as 11000 x 15000, which pageSetup turns round again.
    const QSizeF lying = pageSetup().paperTwips;
    QSizeF s(twips, lying.height());
    m_s.userPaperTwips = m_s.orientation == vbPRORLandscape ? s.transposed() : s;
    m_s.paperSize = vbPRPSUser;
}

void Printer::setHeight(double twips) {
    requireDevice();
    if (twips <= 0) raise(err::InvalidPropertyValue);
    if (m_pageStarted)
        raise(kErrPropertyWithinPage, QStringLiteral("Ominaisuutta 'Height' ei voi asettaa kesken sivun"));
    // Same steps as in setWidth, with the width kept. Within a page even an unchanged height is
    // refused, since there is no early return for an equal value.
    const QSizeF lying = pageSetup().paperTwips;
    QSizeF s(lying.width(), twips);
    m_s.userPaperTwips = m_s.orientation == vbPRORLandscape ? s.transposed() : s;
    m_s.paperSize = vbPRPSUser;
}

// --- Scale --------------------------------------------------------------------

double Printer::twipsPerMode(int mode, bool vertical) const {
    switch (mode) {
    case vbTwips:
        return 1.0;
    case vbPoints:
        return 20.0;
    case vbPixels: {
        const Geometry g = geometry();
        return vertical ? g.tppy : g.tppx;
    }
    case vbCharacters:
        return vertical ? 240.0 : 120.0;
    case vbInches:
        return 1440.0;
    case vbMillimeters:
        return 1440.0 / 25.4;
    case vbCentimeters:
        return 1440.0 / 2.54;
    default:
        return 0.0;
    }
}

double Printer::unitX() const {
    // Only a user scale and pixels depend on the page and the device.
    if (m_s.scaleMode != vbUser && m_s.scaleMode != vbPixels) return twipsPerMode(m_s.scaleMode, false);
    return unitX(geometry());
}

double Printer::unitY() const {
    if (m_s.scaleMode != vbUser && m_s.scaleMode != vbPixels) return twipsPerMode(m_s.scaleMode, true);
    return unitY(geometry());
}

double Printer::unitX(const Geometry& g) const {
    if (m_s.scaleMode != vbUser) return twipsPerMode(m_s.scaleMode, false);
    // A user unit is the printable width shared out over the scale width: 10000 twips over 100
    // units is 100 twips each. A negative scale width gives a negative unit, so the axis runs the
    // other way. Zero is kept out of the division.
    return m_s.scaleWidth == 0 ? 1.0 : g.pw / m_s.scaleWidth;
}

double Printer::unitY(const Geometry& g) const {
    if (m_s.scaleMode != vbUser) return twipsPerMode(m_s.scaleMode, true);
    return m_s.scaleHeight == 0 ? 1.0 : g.ph / m_s.scaleHeight;
}

double Printer::toTwipsX(double x) const {
    // Converts a position, not a length: the origin is taken off first, so ScaleLeft maps to 0
    // twips, the left edge of the printable area. fromTwipsX undoes the steps in reverse order.
    return (x - ScaleLeft()) * unitX();
}
double Printer::toTwipsY(double y) const {
    return (y - ScaleTop()) * unitY();
}
double Printer::fromTwipsX(double t) const {
    return t / unitX() + ScaleLeft();
}
double Printer::fromTwipsY(double t) const {
    return t / unitY() + ScaleTop();
}

void Printer::setScaleMode(int mode) {
    requireDevice();
    if (mode < vbUser || mode > vbCentimeters) raise(err::InvalidPropertyValue);
    // Choosing the user mode keeps the scale that is in force instead of bringing back earlier
    // user values, which enterUserScale overwrites.
    if (mode == vbUser) {
        enterUserScale();
        return;
    }
    m_s.scaleMode = mode;
}

double Printer::ScaleLeft() const {
    return m_s.scaleMode == vbUser ? m_s.scaleLeft : 0.0;
}
double Printer::ScaleTop() const {
    return m_s.scaleMode == vbUser ? m_s.scaleTop : 0.0;
}

double Printer::ScaleWidth() const {
    if (m_s.scaleMode == vbUser) return m_s.scaleWidth;
    const Geometry g = geometry();
    // With a printable width of 14400 twips, inches give 14400 / 1440 = 10. The geometry is passed
    // on to unitX so that it is not worked out twice.
    return g.pw / unitX(g);
}

double Printer::ScaleHeight() const {
    if (m_s.scaleMode == vbUser) return m_s.scaleHeight;
    const Geometry g = geometry();
    return g.ph / unitY(g);
}

// The scale as it stands becomes a user scale that the caller then changes.
void Printer::enterUserScale() {
    if (m_s.scaleMode == vbUser) return;
    // The mode must change last: once it is vbUser, these getters return the stored fields instead
    // of working the values out from the old mode.
    m_s.scaleLeft = ScaleLeft();
    m_s.scaleTop = ScaleTop();
    m_s.scaleWidth = ScaleWidth();
    m_s.scaleHeight = ScaleHeight();
    m_s.scaleMode = vbUser;
}

void Printer::setScaleLeft(double v) {
    requireDevice();
    // Freezing the old scale first keeps the unit size. From inches on a 10 inch wide area, a left
    // of 5 makes the axis run from 5 to 15, still 1440 twips a unit.
    enterUserScale();
    m_s.scaleLeft = v;
}

void Printer::setScaleTop(double v) {
    requireDevice();
    enterUserScale();
    m_s.scaleTop = v;
}

void Printer::setScaleWidth(double v) {
    requireDevice();
    // Checked before enterUserScale, so a refused value leaves the scale mode as it was. Negative
    // widths are allowed and reverse the axis.
    if (v == 0) raise(err::InvalidPropertyValue);
    enterUserScale();
    m_s.scaleWidth = v;
}

void Printer::setScaleHeight(double v) {
    requireDevice();
    if (v == 0) raise(err::InvalidPropertyValue);
    enterUserScale();
    m_s.scaleHeight = v;
}

void Printer::Scale(double x1, double y1, double x2, double y2) {
    requireDevice();
    // The corners may come in either order, but must differ on both axes. Scale(0, 100, 200, 0)
    // stores a height of -100, so y = 100 is the top edge and y = 0 the bottom one.
    if (x2 == x1 || y2 == y1) raise(err::InvalidPropertyValue);
    m_s.scaleMode = vbUser;
    m_s.scaleLeft = x1;
    m_s.scaleTop = y1;
    m_s.scaleWidth = x2 - x1;
    m_s.scaleHeight = y2 - y1;
}

void Printer::Scale() {
    setScaleMode(vbTwips);
}

double Printer::ScaleX(double width, int fromMode, int toMode) const {
    const Geometry g = geometry();
    // Converts lengths, so the origin plays no part: 2 inches to centimetres is 2 * 1440 / (1440 /
    // 2.54) = 5.08. For vbUser the unit is that of the scale now in force, even when that is not a
    // user scale.
    const double from = fromMode == vbUser ? unitX(g) : twipsPerMode(fromMode, false);
    const double to = toMode == vbUser ? unitX(g) : twipsPerMode(toMode, false);
    if (from == 0 || to == 0) raise(err::InvalidProcedureCall);
    return width * from / to;
}

double Printer::ScaleY(double height, int fromMode, int toMode) const {
    const Geometry g = geometry();
    const double from = fromMode == vbUser ? unitY(g) : twipsPerMode(fromMode, true);
    const double to = toMode == vbUser ? unitY(g) : twipsPerMode(toMode, true);
    if (from == 0 || to == 0) raise(err::InvalidProcedureCall);
    return height * from / to;
}

double Printer::CurrentX() const {
    // The position is stored in twips, so a change of scale alters the number read, not the place:
    // 1440 reads as 1 once the mode is inches.
    return fromTwipsX(m_s.currentX);
}
double Printer::CurrentY() const {
    return fromTwipsY(m_s.currentY);
}
void Printer::setCurrentX(double x) {
    m_s.currentX = toTwipsX(x);
}
void Printer::setCurrentY(double y) {
    m_s.currentY = toTwipsY(y);
}

// --- Font ---------------------------------------------------------------------

void Printer::setFontName(const QString& name) {
    if (name.trimmed().isEmpty()) return;
    const QString family = fonts::resolveFamily(name);
    // Raised before anything is stored, so an unknown font leaves the earlier one in use. A blank
    // name is ignored above without an error.
    if (family.isEmpty())
        raise(err::InvalidPropertyValue, QStringLiteral("Fonttia %1 ei löydy tästä koneesta").arg(name));
    m_s.font.name = fonts::canonicalName(name);
    m_s.font.family = family;
}

void Printer::setFontSize(double points) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(points > 0) || points > 2048) raise(err::InvalidPropertyValue);
    m_s.font.size = points;
}

QStringList Printer::Fonts() const {
    return fonts::installed();
}
int Printer::FontCount() const {
    return int(fonts::installed().size());
}

// --- Pen and fill -------------------------------------------------------------

void Printer::setDrawWidth(int pixels) {
    // Unlike the paper and scale setters, the pen and fill setters need no device; they only check
    // the range and store the value.
    if (pixels < 1 || pixels > 32767) raise(err::InvalidPropertyValue);
    m_s.drawWidth = pixels;
}

void Printer::setDrawStyle(int style) {
    if (style < vbSolid || style > vbInsideSolid) raise(err::InvalidPropertyValue);
    m_s.drawStyle = style;
}

void Printer::setDrawMode(int mode) {
    if (mode < 1 || mode > 16) raise(err::InvalidPropertyValue);
    m_s.drawMode = mode;
}

void Printer::setFillStyle(int style) {
    if (style < vbFSSolid || style > vbDiagonalCross) raise(err::InvalidPropertyValue);
    m_s.fillStyle = style;
}

// --- State --------------------------------------------------------------------

void Printer::RestoreState(const PrinterState& state) {
    // Paper properties that did not change are not set again, so a state can be put
    // back in the middle of a page.
    if (state.orientation != m_s.orientation) setOrientation(state.orientation);
    if (state.paperSize != m_s.paperSize || state.userPaperTwips != m_s.userPaperTwips) {
        // A page under way refuses other paper, and a changed user size counts even if the paper
        // size in use is not the user one. Both refusals come before the assignment below, so a
        // state refused within a page changes nothing.
        if (m_pageStarted)
            raise(kErrPropertyWithinPage,
                  QStringLiteral("Ominaisuutta 'PaperSize' ei voi asettaa kesken sivun"));
    }
    m_s = state;
}

void Printer::reset() {
    // The job is killed, not ended, before the state it uses is replaced. The device and the
    // redirections are left alone.
    if (m_job) KillDoc();
    m_s = PrinterState{};
    m_s.font.family = fonts::resolveFamily(m_s.font.name);
    if (m_s.font.family.isEmpty()) m_s.font.family = QStringLiteral("Liberation Sans");
    m_page = 1;
    m_pageStarted = false;
}

} // namespace print
