// A secret written in a look-up server's connection string, in any spelling, never appears in
// what the user is shown: the masked string, a message quoting it, or the error of opening it.
#include "shared/core/ScvError.h"
#include "shared/store/ConnectionPassword.h"
#include "shared/store/RecordStore.h"

#include <QTest>

using namespace scv;

namespace {

// What masked() yields when the string cannot be read well enough to mask it; rows expecting it
// mean no part of the string may be shown, and shown() must then be false.
const QString Hidden = ConnectionPassword::Hidden;
// Put in place of each secret value; expected masked strings are the input with only the value
// swapped for this.
const QString Mask = ConnectionPassword::Mask;

} // namespace

class ConnectionPasswordTest : public QObject {
    Q_OBJECT

private slots:
    // The keyword list must hold both of libpq's password keywords and leave out other keywords
    // such as user and passfile, whose values are not treated as secrets.
    void secretKeywordsAreLibpqs();
    void secretNeverShown_data();
    void secretNeverShown();
};

void ConnectionPasswordTest::secretKeywordsAreLibpqs() {
    const QStringList& keywords = ConnectionPassword::secretKeywords();
    QVERIFY(keywords.contains(QStringLiteral("password")));
    QVERIFY(keywords.contains(QStringLiteral("sslpassword")));
    QVERIFY(!keywords.contains(QStringLiteral("user")));
    QVERIFY(!keywords.contains(QStringLiteral("passfile")));
}

void ConnectionPasswordTest::secretNeverShown_data() {
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("masked");      // as shown; Hidden: not shown at all
    QTest::addColumn<bool>("present");        // a secret libpq would take, were the string mended
    QTest::addColumn<QStringList>("secrets"); // never in anything shown
    // The server is never reached: a socket folder that does not exist, or a closed port.
    const QString host = QStringLiteral("host=/nonexistent");
    // The socket folder percent-encoded for a URI host: "%2F" is an encoded slash, so libpq takes
    // the host as a socket path.
    const QString uriHost = QStringLiteral("%2Fnonexistent");
    // The usual secrets column: this one value must vanish from every shown text.
    const QStringList secret{QStringLiteral("Sekr3t")};

    // key=value pairs libpq reads
    QTest::newRow("password") << host + " password=Sekr3t dbname=x"
                              << host + " password=" + Mask + " dbname=x" << true << secret;
    // A string holding nothing but the secret pair is masked the same way as a longer one.
    QTest::newRow("password alone") << "password=Sekr3t"
                                    << "password=" + Mask << true << secret;
    // The blanks around = are kept as written; only the value itself is replaced.
    QTest::newRow("blanks around =")
        << host + " password = Sekr3t" << host + " password = " + Mask << true << secret;
    QTest::newRow("tab before") << host + "\tpassword=Sekr3t" << host + "\tpassword=" + Mask << true
                                << secret;
    QTest::newRow("leading blanks")
        << "  password=Sekr3t " + host << "  password=" + Mask + " " + host << true << secret;
    // The quotes belong to the value, so the whole span 'a Sekr3t' becomes a single Mask; both the
    // full value and its last word are checked.
    QTest::newRow("quoted with a blank")
        << host + " password='a Sekr3t'" << host + " password=" + Mask << true
        << QStringList{"Sekr3t", "a Sekr3t"};
    // The escaped quote does not end the value, so the mask runs to the closing quote and the
    // trailing s goes with it.
    QTest::newRow("quoted with an escaped quote")
        << host + " password='Sekr3t\\'s'" << host + " password=" + Mask << true
        << QStringList{"Sekr3t"};
    QTest::newRow("backslash unquoted")
        << host + " password=Sekr3t\\ x" << host + " password=" + Mask << true << secret;
    // Every occurrence is masked, not only the first; the single secret Sekr3t is a prefix of both
    // values, so one check covers both.
    QTest::newRow("twice") << host + " password=Sekr3t1 password=Sekr3t2"
                           << host + " password=" + Mask + " password=" + Mask << true << secret;
    QTest::newRow("sslpassword") << host + " sslpassword=Sekr3t" << host + " sslpassword=" + Mask
                                 << true << secret;
    QTest::newRow("password and sslpassword")
        << host + " password=Sekr3tA sslpassword=Sekr3tB"
        << host + " password=" + Mask + " sslpassword=" + Mask << true << secret;
    // libpq takes the next word after blanks as the value, whatever it looks like.
    QTest::newRow("blank after =")
        << host + " password= dbname=Sekr3t" << host + " password= " + Mask << true << secret;
    // A TCP host with nothing listening on port 1, so the attempt fails without a socket folder.
    QTest::newRow("closed port") << "host=127.0.0.1 port=1 password=Sekr3t"
                                 << "host=127.0.0.1 port=1 password=" + Mask << true << secret;

    // key=value pairs libpq refuses
    QTest::newRow("PASSWORD=") << "PASSWORD=Sekr3t " + host << Hidden << true << secret;
    // libpq matches keywords by exact spelling, so any other case is refused and the whole string
    // is hidden; present stays true because the corrected spelling would carry a password.
    QTest::newRow("Password=") << "Password=Sekr3t " + host << Hidden << true << secret;
    QTest::newRow("Password = quoted") << host + " Password = 'Sekr3t'" << Hidden << true << secret;
    QTest::newRow("SSLPASSWORD=") << host + " SSLPASSWORD=Sekr3t" << Hidden << true << secret;
    // passwd is no secret keyword even when corrected, so present is false, yet the unreadable
    // string is still withheld as a whole.
    QTest::newRow("passwd=") << "passwd=Sekr3t " + host << Hidden << false << secret;
    QTest::newRow("passwd=?") << host + " passwd=?Sekr3t" << Hidden << false << secret;
    // Without the closing quote the end of the value is unknown, so nothing can be masked and the
    // string is hidden.
    QTest::newRow("unterminated quote") << host + " password='Sekr3t" << Hidden << true << secret;
    QTest::newRow("no = after the last word") << "password=Sekr3t host" << Hidden << true << secret;
    // One unknown keyword makes libpq refuse the whole string, so it is hidden although the
    // password pair itself parses.
    QTest::newRow("unknown option after")
        << host + " password=Sekr3t bogus=1" << Hidden << true << secret;

    // URIs libpq reads
    const QString uri = QStringLiteral("postgresql://u:Sekr3t@") + uriHost + "/db";
    // Only the password after "u:" is replaced; user, host and path stay as written.
    const QString maskedUri = "postgresql://u:" + Mask + "@" + uriHost + "/db";
    QTest::newRow("postgresql://u:pw@") << uri << maskedUri << true << secret;
    QTest::newRow("postgres://u:pw@")
        << "postgres://u:Sekr3t@" + uriHost + "/db"
        << "postgres://u:" + Mask + "@" + uriHost + "/db" << true << secret;
    // The encoded spelling masks to the same maskedUri, and neither it nor its decoded form may
    // appear anywhere shown.
    QTest::newRow("percent-encoded password")
        << "postgresql://u:Sek%72%33t@" + uriHost + "/db" << maskedUri << true
        << QStringList{"Sekr3t", "Sek%72%33t"};
    QTest::newRow("query password")
        << "postgresql://u@" + uriHost + "/db?password=Sekr3t"
        << "postgresql://u@" + uriHost + "/db?password=" + Mask << true << secret;
    QTest::newRow("query sslpassword")
        << "postgresql://u@" + uriHost + "/db?sslmode=disable&sslpassword=Sekr3t"
        << "postgresql://u@" + uriHost + "/db?sslmode=disable&sslpassword=" + Mask << true
        << secret;
    // The query key is decoded before it is matched, so pass%77ord counts as password; the key
    // keeps its encoded spelling and only its value is masked.
    QTest::newRow("percent-encoded query key")
        << "postgresql://u@" + uriHost + "/db?pass%77ord=Sekr3t"
        << "postgresql://u@" + uriHost + "/db?pass%77ord=" + Mask << true << secret;
    // Both the userinfo and the query password are masked; Sekr3t is a prefix of Sekr3tB, so one
    // check covers both.
    QTest::newRow("both places") << uri + "?password=Sekr3tB" << maskedUri + "?password=" + Mask
                                 << true << secret;
    // The query follows the host directly, with neither userinfo nor path before it.
    QTest::newRow("no credentials, no path")
        << "postgresql://" + uriHost + "?password=Sekr3t"
        << "postgresql://" + uriHost + "?password=" + Mask << true << secret;
    // The bracketed IPv6 host holds colons of its own; only the password before @ is masked.
    QTest::newRow("IPv6 host, closed port")
        << "postgresql://u:Sekr3t@[::1]:1/db"
        << "postgresql://u:" + Mask + "@[::1]:1/db" << true << secret;

    // URIs libpq refuses
    QTest::newRow("POSTGRESQL://")
        << "POSTGRESQL://u:Sekr3t@" + uriHost + "/db" << Hidden << true << secret;
    // libpq matches the scheme by exact spelling, so any other case is not read as a URI and the
    // string is hidden.
    QTest::newRow("Postgresql://")
        << "Postgresql://u:Sekr3t@" + uriHost + "/db" << Hidden << true << secret;
    QTest::newRow("PostgreS://") << "PostgreS://u:Sekr3t@" + uriHost + "/db" << Hidden << true
                                 << secret;
    // Blank or tab before the scheme means libpq does not take the string as a URI.
    QTest::newRow("leading blank") << " " + uri << Hidden << true << secret;
    QTest::newRow("leading tab") << "\t" + uri << Hidden << true << secret;
    QTest::newRow("postgresql:u:pw@")
        << "postgresql:u:Sekr3t@" + uriHost + "/db" << Hidden << true << secret;
    QTest::newRow("one slash") << "postgresql:/u:Sekr3t@" + uriHost + "/db" << Hidden << true
                               << secret;
    // Query keys are matched by exact spelling as well.
    QTest::newRow("query Password=")
        << "postgresql://u@" + uriHost + "/db?Password=Sekr3t" << Hidden << true << secret;
    QTest::newRow("query without =")
        << uri + "?sslmode=disable&password" << Hidden << true << secret;
    // An unknown query parameter makes libpq refuse the whole URI.
    QTest::newRow("unknown query parameter") << uri + "?bogus=1" << Hidden << true << secret;
}

void ConnectionPasswordTest::secretNeverShown() {
    QFETCH(QString, connection);
    QFETCH(QString, masked);
    QFETCH(bool, present);
    QFETCH(QStringList, secrets);
    // The constructor takes the raw connection string; masked(), shown() and present() below are
    // then checked against the row.
    const ConnectionPassword password(connection);
    QCOMPARE(password.masked(), masked);
    // shown() is true exactly when the row expects something other than Hidden.
    QCOMPARE(password.shown(), masked != Hidden);
    QCOMPARE(password.present(), present);

    // Collects everything a user could see: the masked form and a message quoting the raw string
    // after maskIn.
    QStringList shown{password.masked(),
                      password.maskIn(QStringLiteral("failed for '%1'").arg(connection))};
    // Opening must fail, since no row's server can be reached; success fails the test.
    try {
        Database db;
        db.openExternal(connection, QStringLiteral("POSTGRESQL;"));
        QFAIL("a server that is not there was reached");
    } catch (const ScvError& error) {
        QCOMPARE(error.number(), int(ErrorNumber::CannotOpenDatabase));
        // The message as the user would get it must quote the masked form, and for a hidden string
        // must say why nothing is quoted.
        const QString text = errorMessage(QStringLiteral("Error loading database: "), error);
        QVERIFY2(text.contains(masked), qPrintable(text));
        if (masked == Hidden)
            QVERIFY2(text.contains(QLatin1String("the connection string cannot be read")),
                     qPrintable(text));
        shown << text;
    }
    // Each shown text is searched for each secret of the row.
    for (const QString& text : std::as_const(shown)) {
        for (const QString& secret : secrets)
            QVERIFY2(!text.contains(secret), qPrintable(text));
    }
}

QTEST_GUILESS_MAIN(ConnectionPasswordTest)
#include "tst_ConnectionPassword.moc"
