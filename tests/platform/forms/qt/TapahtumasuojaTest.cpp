// What a window's event lets out never ends the program: the Qt application object reports
// it through the installed reporter and the next event runs as usual. This executable runs
// on that application object, as the program does.
#include "tests/platform/forms/TestWindows.h"
#include "tests/support/TestSupport.h"

#include "platform/forms/EventGuard.h"
#include "platform/forms/Forms.h"
#include "platform/forms/qt/Application.h"
#include "platform/forms/qt/QtBackend.h"
#include "platform/runtime/RuntimeError.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

// Set while the program's static objects are built, before main, so the factory is in place when
// the application object is made. The comma expression exists only to give the constant a value.
const bool g_sovellus = (testsupport::setApplicationFactory([](int& argc, char** argv) {
                             return std::unique_ptr<QApplication>(new forms::qt::Application(argc, argv));
                         }),
                         true);

TEST(Tapahtumasuoja, AnExceptionOfAnyKindFromAClickIsReportedAndTheProgramGoesOn) {
    forms::resetAll();
    forms::qt::install();
    QStringList raportit;
    forms::setEventErrorReporter([&](const QString& tapahtuma) {
        try {
            // Throws the exception in flight again to learn its type, so the reporter may only be
            // called from within a catch. The handlers are tried from the top; bad_alloc must
            // stand before std::exception, its base class.
            throw;
        } catch (const korvio::RuntimeError& e) {
            raportit << tapahtuma + " | " + QString::number(e.number);
        } catch (const std::bad_alloc&) {
            raportit << tapahtuma + " | bad_alloc";
        } catch (const std::exception& e) {
            raportit << tapahtuma + " | " + QString::fromLocal8Bit(e.what());
        } catch (...) {
            raportit << tapahtuma + " | ?";
        }
    });
    formstest::frmKaikki& w = forms::instance<formstest::frmKaikki>();
    w.Show();
    QApplication::processEvents();
    auto* nappi = qobject_cast<QPushButton*>(forms::qt::widgetOf(w.cmdOK));
    ASSERT_NE(nappi, nullptr);
    int kerrat = 0;
    // A standard memory error, the program's own error, another standard exception and a plain
    // int, which has no base class and reaches only the last handler.
    const std::function<void()> heitot[] = {
        [] { throw std::bad_alloc(); },
        [] { korvio::raise(korvio::err::OutOfMemory); },
        [] { throw std::runtime_error("jokin muu"); },
        [] { throw 42; },
    };
    for (const auto& heitto : heitot) {
        w.cmdOK.Click = [&] {
            // Counted before the throw, so the sum shows that each click reached its handler even
            // though none of them returned normally.
            ++kerrat;
            heitto();
        };
        QTest::mouseClick(nappi, Qt::LeftButton);
        QApplication::processEvents();
    }
    EXPECT_EQ(kerrat, 4);
    ASSERT_EQ(raportit.size(), 4);
    EXPECT_TRUE(raportit[0].endsWith("| bad_alloc")) << raportit[0].toStdString();
    EXPECT_TRUE(raportit[1].endsWith("| 7"));
    EXPECT_TRUE(raportit[2].endsWith("| jokin muu"));
    EXPECT_TRUE(raportit[3].endsWith("| ?"));
    // And the window answers the next click as ever.
    w.cmdOK.Click = [&] { ++kerrat; };
    QTest::mouseClick(nappi, Qt::LeftButton);
    EXPECT_EQ(kerrat, 5);
    // The reporter holds a reference to the local list, so it must be removed before the test
    // ends.
    forms::setEventErrorReporter({});
    forms::resetAll();
    QApplication::processEvents();
    forms::setBackend(nullptr);
}

} // namespace
