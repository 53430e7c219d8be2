/*
 * Raises numbered runtime errors and words them, along with operating system file errors, in
 * Finnish for the user. The raise() overloads throw a RuntimeError, taking the description from
 * errorText() when the caller gives only a number. Where the error is shown, userMessage() picks
 * between that description and a standard text. File errors take another path: fileErrorMessage()
 * joins the path, the cause from systemErrorText() and the remedy from fileErrorAdvice() into one
 * message. The functions share no changing state, but userMessage() depends on the exact wording
 * of diskFullMessage().
 */
#include "platform/runtime/RuntimeError.h"

#include <cerrno>
#include <exception>
#include <new>

namespace korvio {

// The bytes are kept in m_what because the caller gets a bare pointer into them. It lives as long
// as the exception object and no longer than the next call, which builds the text again.
const char* RuntimeError::what() const noexcept
{
    // The description is put in last, so a "%1" or "%2" inside it, from a file name for instance,
    // is not taken for a placeholder.
    m_what = QStringLiteral("%1: %2").arg(number).arg(description).toUtf8();
    return m_what.constData();
}

// Gives the standard text for a number by searching the table from the top. A number that is not
// listed is no failure: it gets the general text at the end, so the result is not empty for
// unknown numbers.
QString errorText(int number)
{
    // In the user's language: whatever layer raises one of these, the user reads it in Finnish.
    // A table of literals, made without allocating: the text of memory that ran out may be the
    // first one asked for, when there is no memory to build a hash with.
    struct Text {
        int number;
        QString text;
    };
    // Built once, on the first call, and shared by later ones. QStringLiteral keeps the characters
    // in the program's constant data, so returning an entry does not copy its text to the heap
    // either. Entries built with tr() or arg() would lose that.
    static const Text texts[] = {
        {err::InvalidProcedureCall, QStringLiteral("Virheellinen toimintokutsu tai argumentti")},
        {err::Overflow, QStringLiteral("Ylivuoto: luku on liian suuri")},
        {err::OutOfMemory, QStringLiteral("Muisti ei riitä")},
        {err::SubscriptOutOfRange, QStringLiteral("Indeksi on alueen ulkopuolella")},
        {err::DivisionByZero, QStringLiteral("Jako nollalla")},
        {err::TypeMismatch, QStringLiteral("Tyypit eivät täsmää")},
        {err::BadFileNameOrNumber, QStringLiteral("Virheellinen tiedoston nimi tai numero")},
        {err::FileNotFound, QStringLiteral("Tiedostoa ei löydy")},
        {err::BadFileMode, QStringLiteral("Virheellinen tiedoston avaustapa")},
        {err::FileAlreadyOpen, QStringLiteral("Tiedosto on jo auki")},
        {err::FileAlreadyExists, QStringLiteral("Tiedosto on jo olemassa")},
        {err::DiskFull, QStringLiteral("Levy on täynnä")},
        {err::InputPastEndOfFile, QStringLiteral("Tiedosto loppui kesken")},
        {err::PermissionDenied, QStringLiteral("Käyttöoikeus puuttuu")},
        {err::DiskNotReady, QStringLiteral("Levy ei ole valmiina")},
        {err::PathFileAccessError, QStringLiteral("Tiedostoa tai kansiota ei voitu käyttää")},
        {err::PathNotFound, QStringLiteral("Kansiota ei löydy")},
        {err::ObjectVariableNotSet,
         QStringLiteral("Objektimuuttujaa tai With-lohkon muuttujaa ei ole asetettu")},
        {err::InvalidUseOfNull, QStringLiteral("Tyhjän arvon (Null) virheellinen käyttö")},
        {err::ControlArrayElementDoesNotExist, QStringLiteral("Ohjausobjektitaulukon alkiota ei ole")},
        {err::InvalidPropertyValue, QStringLiteral("Virheellinen ominaisuuden arvo")},
        {err::WindowCannotBeMoved,
         QStringLiteral("Pienennettyä tai suurennettua ikkunaa ei voi siirtää eikä muuttaa sen kokoa")},
        {err::ObjectDoesNotSupportProperty,
         QStringLiteral("Objekti ei tue tätä ominaisuutta tai menetelmää")},
        {err::InvalidPicture, QStringLiteral("Virheellinen kuva")},
        {err::PrinterError, QStringLiteral("Tulostinvirhe")},
        {err::DialogCancelled, QStringLiteral("Peruutettiin.")},
        {err::InvalidArgument, QStringLiteral("Virheellinen argumentti.")},
        {err::TableAlreadyExists, QStringLiteral("Taulu on jo olemassa.")},
        {err::ObjectNotFound, QStringLiteral("Objektia ei löytynyt.")},
        {err::UpdateWithoutEdit, QStringLiteral("Update tai CancelUpdate ilman AddNew- tai Edit-toimintoa.")},
        {err::NoCurrentRecord, QStringLiteral("Nykyistä tietuetta ei ole.")},
        {err::DuplicateKey,
         QStringLiteral("Muutosta ei voitu tehdä tauluun: kenttään, jossa saa olla vain erilaisia "
                        "arvoja (indeksi, perusavain tai relaatio), olisi tullut sama arvo "
                        "kahdesti.")},
        {err::CannotOpenDatabaseFile, QStringLiteral("Tiedostoa ei löytynyt.")},
        {err::NotUpdatable,
         QStringLiteral("Päivitys ei onnistu: tietokanta tai objekti on vain luettavissa.")},
        {err::FileInUse, QStringLiteral("Tiedostoa ei voitu käyttää: se on jo käytössä.")},
        {err::CannotOpenDatabase, QStringLiteral("Tietokantaa ei voi avata. Se ei ehkä ole ohjelman tuntema "
                                                 "tietokanta, tai tiedosto on vioittunut.")},
        {err::FileLocked, QStringLiteral("Tiedostoa ei voitu lukita.")},
        {err::CouldNotOpenFile, QStringLiteral("Tiedostoa ei voitu avata.")},
        {err::TooFewParameters, QStringLiteral("Liian vähän parametreja.")},
        {err::SyntaxErrorInQuery, QStringLiteral("Syntaksivirhe kyselylausekkeessa.")},
        {err::SyntaxErrorInCriteria, QStringLiteral("Syntaksivirhe lausekkeessa.")},
        {err::TableNotFound, QStringLiteral("Tietokannasta ei löydy kyselyn taulua.")},
        {err::AmbiguousField, QStringLiteral("Kenttä voi viitata useampaan kuin yhteen tauluun.")},
        {err::InvalidSqlStatement, QStringLiteral("Virheellinen SQL-lause.")},
        {err::SyntaxErrorInFrom, QStringLiteral("Syntaksivirhe FROM-lauseessa.")},
        {err::SyntaxErrorInSql, QStringLiteral("SQL-lauseen lopun jälkeen on merkkejä.")},
        {err::NullNotAllowed,
         QStringLiteral("Tyhjää arvoa (Null) yritettiin sijoittaa muuttujaan, joka ei voi "
                        "olla tyhjä.")},
        {err::FieldTooSmall, QStringLiteral("Kenttä on liian pieni lisättävälle tiedolle.")},
        {err::RecordDeleted, QStringLiteral("Tietue on poistettu.")},
        {err::FieldAlreadyExists, QStringLiteral("Kenttää ei voi määrittää kahdesti.")},
        {err::OperationNotSupported, QStringLiteral("Toimintoa ei voi tehdä tämän lajin objektille.")},
        {err::LockedByAnotherUser,
         QStringLiteral("Päivitys ei onnistunut: toinen käyttäjä on lukinnut tiedot.")},
        {err::ItemNotInCollection, QStringLiteral("Kohdetta ei löydy tästä kokoelmasta.")},
        {err::FieldCannotBeZeroLength, QStringLiteral("Kenttä ei voi olla tyhjä merkkijono.")},
        {err::DatabaseNotRecognized, QStringLiteral("Tunnistamaton tietokannan muoto.")},
        {err::QueryNotReadOnly, QStringLiteral("Tässä sallitaan vain yksi tietoja lukeva SELECT-lause.")},
        {err::OperationCancelled, QStringLiteral("Käyttäjä keskeytti toiminnon.")},
        {err::DataTypeMismatchInCriteria, QStringLiteral("Tietotyypit eivät täsmää ehtolausekkeessa.")},
        {err::TooManyFiles, QStringLiteral("Liian monta tiedostoa auki")},
        {err::InvalidPatternString, QStringLiteral("Virheellinen hakumalli")},
        {err::FieldCannotBeUpdated, QStringLiteral("Kenttää ei voi päivittää.")},
        {err::DatabaseAlreadyExists, QStringLiteral("Tietokanta on jo olemassa.")},
        {err::InvalidOperation, QStringLiteral("Virheellinen toiminto.")},
        {err::CannotExecuteSelect, QStringLiteral("Valintakyselyä ei voi suorittaa toimintokyselynä.")},
        {err::FieldRequired, QStringLiteral("Kenttä ei voi olla tyhjä (Null), koska se on pakollinen.")},
        {err::ObjectInvalid, QStringLiteral("Objekti ei ole kelvollinen tai sitä ei ole enää asetettu.")},
        {err::BadRecordNumber, QStringLiteral("Virheellinen tietueen numero")},
    };
    // The first entry with the number wins, so a second entry for the same number would have no
    // effect.
    for (const Text& t : texts)
        if (t.number == number)
            return t.text;
    return QStringLiteral("Sovelluksen määrittämä virhe");
}

// Also the marker that userMessage() searches for. A longer text about a full disk must contain
// this whole message, best by calling this function, or it is replaced and its extra details are
// lost.
QString diskFullMessage()
{
    return QStringLiteral("Levy on täynnä, eikä tietoja voitu tallentaa. Vapauta levytilaa ja yritä sitten "
                          "uudelleen.");
}

// Longer than the table's text for err::OutOfMemory because it also tells the user what to do.
// userMessage() does not choose it by itself, so a caller who wants it must ask for it or pass it
// as the description.
QString outOfMemoryMessage()
{
    return QStringLiteral("Muisti ei riittänyt sen tekemiseen. Sulje muita ohjelmia tai tee työ pienemmissä "
                          "osissa, ja yritä sitten uudelleen.");
}

// Tells whether the exception now being handled means that memory ran out. Call it from inside a
// catch block; elsewhere there is no current exception and the answer is false. It lets a general
// catch (...) recognise both the numbered error and the one thrown by operator new.
bool handlingOutOfMemory()
{
    const std::exception_ptr p = std::current_exception();
    // Rethrowing a null exception_ptr is undefined behaviour, so this must come first.
    if (!p)
        return false;
    try {
        // Throwing it again is the way to learn the type behind an exception_ptr. It is caught
        // again within this function, and the caller's handler carries on with its own exception.
        std::rethrow_exception(p);
    } catch (const RuntimeError& e) {
        // Being a RuntimeError is not enough: one with another number, such as err::DiskFull,
        // gives false.
        return e.number == err::OutOfMemory;
    } catch (const std::bad_alloc&) {
        return true;
    } catch (...) {
        // Without this branch an exception of an unrelated type would escape from what is only a
        // question.
        return false;
    }
}

QString noWriteAccessMessage(const QString& folder)
{
    return QStringLiteral("Kansioon %1 ei voitu kirjoittaa: levy on kirjoitussuojattu tai sinulla ei ole "
                          "kansioon kirjoitusoikeutta. Tarkista kansion oikeudet ja yritä sitten uudelleen.")
        .arg(folder);
}

QString fileInUseMessage(const QString& file)
{
    return QStringLiteral("Tiedosto %1 on toisen työaseman käytössä, eikä muutosta voitu nyt tehdä. Yritä hetken "
                          "kuluttua uudelleen.")
        .arg(file);
}

// For a folder where only a file's owner may replace or delete it, so write access to the folder
// does not help. The owner is named twice, and both "%2" places are filled by the one argument.
QString othersFileInStickyFolderMessage(const QString& file, const QString& owner)
{
    // The two-argument arg() fills the places in a single pass. With chained calls, a file named
    // "a%2.txt" would get the owner's name inside its own name.
    return QStringLiteral("Tiedostoa %1 ei voitu korvata: se on käyttäjän %2 tiedosto, ja kansiossa, jossa se on, "
                          "vain tiedoston omistaja voi korvata tai poistaa sen. Tallenna toisella nimellä tai pyydä "
                          "käyttäjää %2 poistamaan tiedosto ja yritä sitten uudelleen.")
        .arg(file, owner);
}

// Chooses the text to show for an error. Outside the full disk a non-empty description wins and
// errorText() only fills in for an empty one.
QString userMessage(int number, const QString& description)
{
    // A text that tells more (which file was not saved, what was kept) keeps it, as long as it
    // tells the full disk in the same words.
    if (number == err::DiskFull)
        return description.contains(diskFullMessage()) ? description : diskFullMessage();
    return description.isEmpty() ? errorText(number) : description;
}

// Gives the cause as a fragment, in lower case and with no full stop, because fileErrorMessage()
// sets it in the middle of a sentence. Keep new entries in that form. Takes the errno value as an
// argument, so save it before other calls can change it.
QString systemErrorText(int errnoValue) {
    switch (errnoValue) {
    case ENOENT:
        return QStringLiteral("tiedostoa tai kansiota ei ole");
    case ENOTDIR:
        return QStringLiteral("polun osa ei ole kansio");
    case EISDIR:
        return QStringLiteral("nimellä on kansio");
    case EACCES:
    case EPERM:
        return QStringLiteral("sinulla ei ole siihen oikeutta");
    case EROFS:
        return QStringLiteral("levy on kirjoitussuojattu");
    // An exhausted quota and a file over the size limit are told as a full disk too;
    // fileErrorAdvice() groups the same three codes.
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("levy on täynnä");
    case EIO:
        return QStringLiteral("levyn luku tai kirjoitus epäonnistui");
    case EEXIST:
        return QStringLiteral("nimellä on jo tiedosto tai kansio");
    case ENOTEMPTY:
        return QStringLiteral("kansio ei ole tyhjä");
    case ELOOP:
        return QStringLiteral("nimellä on linkki");
    case ENAMETOOLONG:
        return QStringLiteral("nimi on liian pitkä");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("tiedosto on käytössä");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("liian monta tiedostoa on auki");
    case EXDEV:
        return QStringLiteral("kohde on toisella levyllä");
    case ENODEV:
    case ENXIO:
        return QStringLiteral("laitetta ei ole");
    case EAGAIN:
        return QStringLiteral("tiedosto on toisen ohjelman lukitsema");
    case EINVAL:
        return QStringLiteral("levy ei salli tätä nimeä tai toimintoa");
    case EBADF:
        return QStringLiteral("tiedosto on jo suljettu");
    case ESTALE:
        return QStringLiteral("tiedosto vaihtui kesken työn");
    // The number is kept in the text so that an unlisted code can still be identified from what
    // the user reports.
    default:
        return QStringLiteral("järjestelmän virhe %1").arg(errnoValue);
    }
}

// Gives the remedy as whole sentences, to follow the cause. The groups are coarser than in
// systemErrorText(): ENOENT and ENOTDIR have different causes but the same advice.
QString fileErrorAdvice(int errnoValue) {
    QString todo;
    switch (errnoValue) {
    case ENOENT:
    case ENOTDIR:
        todo = QStringLiteral("Tarkista nimi (onko muistitikku tai verkkolevy kiinni?) ja yritä uudelleen.");
        break;
    case EACCES:
    case EPERM:
        todo = QStringLiteral(
            "Tarkista tiedoston ja sen kansion oikeudet (tai pyydä ylläpitäjää antamaan ne) ja "
            "yritä uudelleen.");
        break;
    case EROFS:
        todo = QStringLiteral("Poista levyn kirjoitussuojaus tai valitse toinen kansio ja yritä uudelleen.");
        break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        todo = QStringLiteral("Vapauta levytilaa ja yritä sitten uudelleen.");
        break;
    case EIO:
        todo = QStringLiteral(
            "Tarkista levy tai muistitikku (irrota ja kiinnitä se uudelleen) ja yritä uudelleen.");
        break;
    case EEXIST:
        todo = QStringLiteral("Valitse toinen nimi tai siirrä aiempi pois ja yritä uudelleen.");
        break;
    case ENOTEMPTY:
        todo = QStringLiteral("Siirrä tai poista ensin kansion sisältö ja yritä uudelleen.");
        break;
    case EISDIR:
        todo = QStringLiteral("Valitse kansion sijaan tiedosto tai siirrä kansio pois ja yritä uudelleen.");
        break;
    case ELOOP:
        todo = QStringLiteral("Poista linkki tai valitse toinen nimi ja yritä uudelleen.");
        break;
    case EBUSY:
    case ETXTBSY:
        todo = QStringLiteral(
            "Sulje tiedosto (se voi olla auki toisessa ikkunassa tai ohjelmassa) ja yritä uudelleen.");
        break;
    // Also reached by codes that have a cause text of their own, such as EMFILE, EXDEV, EAGAIN and
    // ESTALE. A code added to one switch therefore still gives a complete message without the
    // other.
    default:
        todo = QStringLiteral("Yritä uudelleen; jos virhe toistuu, ota yhteys ylläpitäjään.");
        break;
    }
    return todo;
}

// For EROFS the cause slot reads "levy on kirjoitussuojattu", the template adds the full stop, and
// the advice to remove the write protection or choose another folder follows. The values go in
// together, so a percent sign in the path stays as it is.
QString fileErrorMessage(const QString& path, int errnoValue) {
    return QStringLiteral("Tiedostoa tai kansiota %1 ei voitu käyttää: %2. %3")
        .arg(path, systemErrorText(errnoValue), fileErrorAdvice(errnoValue));
}

// None of the overloads returns, so code after a call is not reached. This one looks the text up
// at once.
void raise(int number) { throw RuntimeError(number, errorText(number)); }
// The description is taken as given. An empty one is not replaced here but later, when
// userMessage() falls back to errorText().
void raise(int number, const QString& description) { throw RuntimeError(number, description); }
// The detail travels apart from the description: neither what() nor userMessage() includes it, so
// anything the user must read belongs in the description.
void raise(int number, const QString& description, const QString& detail) {
    throw RuntimeError(number, description, detail);
}

} // namespace korvio
