// What PostgreSQL alone must do as a journal's keeper.

#include "clockedstore.h"
#include "documentarchived.h"
#include "hostclock.h"
#include "identifiedsale.h"
#include "journalerror.h"
#include "pendingsales.h"
#include "postgres/passwordfile.h"
#include "postgres/postgresfault.h"
#include "postgres/postgresstore.h"
#include "postgres/registerleases.h"
#include "postgres/wrongplace.h"
#include "postgresserver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <thread>
#include <vector>

using namespace sale;

namespace {

class Postgres : public testing::Test
{
protected:
    Postgres() { server.clear(); }

    static DocumentRequest request(const QString& id) { return {id, "sell", R"({"a": 1})", "till1"}; }
    PostgresConnection connection() const { return PostgresConnection(server.place(), 1000); }
    /// All others' ends.
    void cut() const
    {
        connection().value("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
                           "WHERE application_name LIKE 'frspf%' AND pid <> pg_backend_pid()");
    }
    /// Commits of ids wait as long as somebody has this lock.
    void holdUpCommits() const
    {
        connection().execute("CREATE FUNCTION halt() RETURNS trigger LANGUAGE plpgsql AS "
                             "$$ BEGIN PERFORM pg_advisory_xact_lock_shared(7); RETURN NULL; END $$");
        connection().execute("CREATE CONSTRAINT TRIGGER halt AFTER INSERT ON ids "
                             "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION halt()");
    }
    QStringList tables() const
    {
        QStringList names;
        connection().select(
            "SELECT relname FROM pg_class WHERE relname LIKE 'documents_20%' AND relkind = 'r' "
            "ORDER BY relname",
            {}, [&](const QSqlQuery& row) { names.append(row.value(0).toString()); });
        return names;
    }

    PostgresServer& server = PostgresServer::instance();
};

TEST_F(Postgres, AnyTextIsOneOfAStatement)
{
    for (const QString& text :
        {QString("a' OR \\' ? $1 %1 --"), QString(QChar::Null), QString("a") + QChar::Null + "b"}) {
        QString kept = text;
        kept.replace(QChar::Null, QChar::ReplacementCharacter);
        EXPECT_EQ(connection().value("SELECT ?::text", {text}).toString(), kept);
    }
}

TEST_F(Postgres, ServerKeepsThePlansOfWhatComesAgainAndNoMoreThanThose)
{
    PostgresConnection one = connection();
    constexpr int many = 130;
    for (const int value : {1, 2}) {
        for (int form = 0; form < many; ++form)
            EXPECT_EQ(one.value(QString("SELECT ?::int + %1").arg(form), {value}).toInt(), form + value);
    }
    const QString count = "SELECT count(*) FROM pg_prepared_statements";
    const int kept = one.value(count).toInt();
    EXPECT_GT(kept, 1);
    EXPECT_LT(kept, many);
    // A list has a form for each of its lengths, and none that is worth it.
    for (int length = 30; length < 40; ++length)
        one.value(
            "SELECT 1 WHERE 1 IN (?" + QString(", ?").repeated(length) + ")", QVariantList(length + 1, 1));
    one.search("SELECT ?::int", {1}, [](const QSqlQuery&) {});
    EXPECT_EQ(one.value(count).toInt(), kept);
    cut();
    EXPECT_EQ(one.value("SELECT ?::int + 1", {3}).toInt(), 4);
}

TEST_F(Postgres, ConnectionThatIsCutIsMadeAnewAndNothingIsLostOrDoneTwice)
{
    PostgresStore store(server.place());
    cut();
    store.accept(request("A"));
    cut();
    EXPECT_EQ(store.begin("A", {{{"drive", "9999"}}}), 1);
    cut();
    store.note("A", 1, {.failure = {{"text", "no"}}});
    cut();
    EXPECT_EQ(store.find({.states = {DocumentState::Running}}).size(), 1);
    cut();
    store.settle("A", 1, {.state = DocumentState::Issued, .documentNumber = 8});
    EXPECT_EQ(store.findId("A")->attemptCount, 1);
    // In the middle of what is done together.
    int asked = 0;
    store.accept(request("B"), [&] {
        if (++asked == 1)
            cut();
    });
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(store.findId("B")->state, DocumentState::Queued);
}

TEST_F(Postgres, ConnectionThatItsEarFindsCutIsGoneBeforeTheNextOne)
{
    struct Hearing : PostgresConnection
    {
        using PostgresConnection::PostgresConnection;
        bool isOpen() const { return database().isOpen(); }
    };
    Hearing hearing(server.place(), 1000);
    hearing.listen("frspf", [](const QString&) {});
    cut();
    while (hearing.isOpen())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    static QStringList said;
    const auto former = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { said.append(text); });
    EXPECT_EQ(hearing.value("SELECT 1").toInt(), 1);
    qInstallMessageHandler(former);
    EXPECT_EQ(said.join('\n'), "");
}

TEST_F(Postgres, WhatWasAcceptedOutlivesThePowerCutAndNothingIsAcceptedWithoutAServer)
{
    PostgresStore store(server.place(), 300);
    store.accept(request("A"));
    server.stopAtOnce();
    EXPECT_THROW(store.accept(request("B")), JournalError);
    EXPECT_THROW(store.findId("A"), JournalError);
    EXPECT_THROW(store.requireRoom(), JournalError);
    server.start();
    store.requireRoom();
    EXPECT_EQ(connection().value("SELECT count(*) FROM ids").toInt(), 1);
    EXPECT_EQ(store.findId("A")->state, DocumentState::Queued);
    EXPECT_FALSE(store.findId("B"));
    EXPECT_EQ(store.accept(request("B")).state, DocumentState::Queued);
}

TEST_F(Postgres, WhatIsSaidToBeAcceptedIsThereWhoeverGotTheNumberOfItsTransactionSince)
{
    // The server dies over the commit, of which nothing is on its disk.
    holdUpCommits();
    PostgresConnection watch(server.place(), 1000);
    watch.value("SELECT pg_advisory_lock(7)");
    std::optional<bool> isThere;
    std::thread host([&] {
        PostgresStore store(server.place(), 20'000);
        try {
            store.accept(request("A"));
            isThere = store.findId("A").has_value();
        } catch (const JournalError&) {
            // Nothing is said.
        } catch (const std::exception&) {
            isThere = false;
        }
    });
    const QString waiting = "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted";
    while (watch.value(waiting).toInt() == 0) { }
    server.stopAtOnce();
    // Before it is back for the others somebody has written.
    server.runAlone(
        QByteArray("INSERT INTO frspf.frserver_registers VALUES (gen_random_uuid(), '')\n").repeated(50));
    server.start();
    host.join();
    EXPECT_TRUE(isThere.value_or(true));
    EXPECT_EQ(PostgresStore(server.place()).accept(request("A")).state, DocumentState::Queued);
}

TEST_F(Postgres, QuestionThatIsNotAnsweredIsAskedAnew)
{
    PostgresConnection asking(server.place(), 10'000);
    const QString process = "SELECT pg_backend_pid()";
    const int former = asking.value(process).toInt();
    asking.setLongestAnswer(std::chrono::milliseconds(0));
    asking.atLeisure([&] { asking.value("SELECT pg_sleep(0.5)"); });
    EXPECT_EQ(asking.value(process).toInt(), former) << "what takes long takes it";
    ::kill(former, SIGSTOP);
    EXPECT_NE(asking.value(process).toInt(), former);
    ::kill(former, SIGCONT);
}

TEST_F(Postgres, CommitThatIsNotAnsweredIsAskedAboutAndDoneOnce)
{
    holdUpCommits();
    PostgresConnection watch(server.place(), 1000);
    watch.value("SELECT pg_advisory_lock(7)");
    std::atomic<int> runs = 0;
    std::thread host([&] {
        PostgresConnection writing(server.place(), 30'000);
        writing.setLongestAnswer(std::chrono::milliseconds(500));
        writing.together([&] {
            ++runs;
            writing.execute("INSERT INTO ids VALUES ('A', '', now())");
        });
    });
    // By the connection that is made anew, while the first one is at its commit still.
    const QString connections = "SELECT count(*) FROM pg_stat_activity WHERE pid <> pg_backend_pid() "
                                "AND application_name LIKE 'frspf %'";
    const QDeadlineTimer patience(20'000);
    while (watch.value(connections).toInt() < 2 && !patience.hasExpired()) { }
    EXPECT_FALSE(patience.hasExpired());
    watch.value("SELECT pg_advisory_unlock(7)");
    host.join();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(watch.value("SELECT count(*) FROM ids").toInt(), 1);
}

TEST_F(Postgres, WhatWasNotSaidOfATransactionIsNotSaidLater)
{
    PostgresConnection writing(server.place(), 0);
    // The server of another connection is away.
    EXPECT_THROW(writing.together([&] { throwSilence(server.place()); }), JournalError);
    writing.execute("INSERT INTO ids VALUES ('A', '', now())");
    EXPECT_EQ(connection().value("SELECT count(*) FROM ids").toInt(), 1);
}

TEST_F(Postgres, WhatATransactionHasSeenOfADocumentIsForgottenWithIt)
{
    PostgresStore store(server.place());
    EXPECT_THROW(store.accept(request("A"), [] { throw std::runtime_error("no"); }), std::runtime_error);
    DocumentRequest late = request("A");
    late.startBefore = QDateTime::currentDateTimeUtc().addSecs(-1);
    PostgresStore(server.place()).accept(late);
    EXPECT_EQ(store.expire(), QStringList{"A"});
    EXPECT_EQ(store.findId("A")->state, DocumentState::NotIssued);
}

TEST_F(Postgres, ClockOfOneMachineIsNobodysTime)
{
    for (const qint64 wrong : {-70, 130, 70 * 86'400, -400 * 86'400}) {
        SCOPED_TRACE(wrong);
        server.clear();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        PostgresStore right(server.place());
        DocumentRequest spanned = request("right");
        spanned.startWithin = std::chrono::seconds(20);
        right.accept(spanned);
        const HostClock host(wrong);
        PostgresStore store(server.place());
        spanned.id = "wrong";
        const StoredDocument accepted = store.accept(spanned);
        EXPECT_LT(qAbs(now.secsTo(accepted.accepted)), 10);
        EXPECT_EQ(accepted.accepted.secsTo(accepted.request.startBefore), 20);
        DocumentRequest dated = request("dated");
        dated.startBefore = now.addSecs(20);
        store.accept(dated);
        dated.id = "past";
        dated.startBefore = now.addSecs(-1);
        store.accept(dated);
        EXPECT_EQ(store.expire(), QStringList{"past"});
        for (const char* const id : {"right", "wrong", "dated"})
            EXPECT_EQ(store.begin(id, {}), 1);
        EXPECT_EQ(giveUpPendingSales(store, "till1"), QStringList()) << "begun a moment ago";
        const StoredDocument begun = store.findId("wrong").value();
        EXPECT_TRUE(begun.accepted <= begun.begun && begun.begun <= begun.request.startBefore);
        EXPECT_EQ(store.accept(dated).state, DocumentState::Queued) << "anew";
        EXPECT_EQ(store.begin("past", {}), std::nullopt);
        // Another program may be at what was just begun.
        EXPECT_EQ(giveUpPendingSales(store, "till1"), QStringList());
        connection().execute("UPDATE documents SET begun = begun - interval '301 seconds'");
        EXPECT_EQ(giveUpPendingSales(store, "till1").size(), 3);
    }
}

TEST_F(Postgres, DocumentStaysInTheMonthOfItsAcceptance)
{
    QDateTime now({2031, 12, 31}, {23, 59, 59}, Qt::UTC);
    const HostClock clock([&now] { return now; });
    ClockedStore store(server.place());
    store.accept(request("A"));
    now = now.addSecs(2);
    store.accept(request("B"));
    EXPECT_EQ(store.begin("A", {{{"drive", "9999"}}}), 1);
    store.settle("A", 1, {.state = DocumentState::Issued, .documentNumber = 8});
    const QString count = "SELECT count(*) FROM documents_2031_12 JOIN attempts_2031_12 USING (id)";
    EXPECT_EQ(connection().value(count).toInt(), 1);
    EXPECT_EQ(connection().value("SELECT count(*) FROM documents_2032_01").toInt(), 1);
    EXPECT_TRUE(tables().contains("documents_2032_03")) << "well ahead";
    EXPECT_EQ(store.findId("A")->accepted, QDateTime::fromString("2031-12-31T23:59:59Z", Qt::ISODate));
    // A month that was taken away keeps its ids.
    connection().execute("DROP TABLE documents_2031_12, attempts_2031_12");
    EXPECT_THROW(store.accept(request("A")), DocumentArchived);
    EXPECT_THROW(IdentifiedSale(store, request("A")), DocumentArchived) << "before a register is asked";
    EXPECT_EQ(store.archived("A").value().date(), QDate(2031, 12, 31));
    EXPECT_FALSE(store.archived("B") || store.archived("C"));
    // One that is not there, since the server's clock was set, is made behind the first failure.
    const std::function<void()> works[] = {[&] { store.requireRoom(); }, [&] { store.accept(request("D")); },
        [&] {
            store.acceptAndBegin(request("E"), {{{"drive", "9999"}}});
        }};
    for (const std::function<void()>& work : works) {
        connection().execute("DROP TABLE documents_2032_01, attempts_2032_01");
        EXPECT_THROW(work(), JournalError);
        EXPECT_NO_THROW(work());
    }
}

TEST_F(Postgres, WhatTheServersSuccessorDoesNotHaveIsNotArchived)
{
    PostgresStore store(server.place());
    store.accept(request("A"));
    for (const char* const table : {"ids", "documents"})
        connection().execute(QString("DELETE FROM %1").arg(table));
    EXPECT_FALSE(store.findId("A") || store.archived("A"));
    EXPECT_EQ(store.accept(request("A")).state, DocumentState::Queued);
    EXPECT_TRUE(store.findId("A"));
}

TEST_F(Postgres, TablesOfOtherReleasesAreTold)
{
    connection().execute("UPDATE version SET number = 2, least = 2");
    EXPECT_THROW(PostgresStore store(server.place()), JournalError);
    EXPECT_THROW(PostgresStore::migrate(server.place()), JournalError);
    // One that only has more.
    connection().execute("UPDATE version SET least = 1");
    PostgresStore(server.place()).accept(request("A"));
    PostgresStore::migrate(server.place());
    EXPECT_EQ(connection().value("SELECT number FROM version").toInt(), 2);
    const auto said = [](const std::function<void()>& work) {
        try {
            work();
            return QString();
        } catch (const JournalError& error) {
            return QString(error.what());
        }
    };
    const struct
    {
        const char* change;
        const char* wordsOfUse;
        const char* wordsOfMigrate;
    } cases[] = {
        {"UPDATE version SET number = 0", "frspf.version", "put back the number"},
        {"DELETE FROM version", "put back the number", "frspf.version"},
        {"DROP SCHEMA frspf CASCADE", "frserver migrate", ""},
    };
    for (const auto& [change, wordsOfUse, wordsOfMigrate] : cases) {
        connection().execute(change);
        const QString use = said([&] { PostgresStore store(server.place()); });
        EXPECT_TRUE(use.contains(wordsOfUse)) << change << qPrintable(use);
        const QString migration = said([&] { PostgresStore::migrate(server.place()); });
        EXPECT_TRUE(migration.contains(wordsOfMigrate)) << change << qPrintable(migration);
        EXPECT_EQ(migration.isEmpty(), wordsOfMigrate[0] == '\0') << change;
    }
}

TEST_F(Postgres, DamagesAreFoundAndTextsAreDropped)
{
    PostgresStore store(server.place());
    store.accept(request("A"));
    store.accept(request("B"));
    store.withdraw("B");
    EXPECT_EQ(store.damages(), QStringList());
    EXPECT_EQ(store.anonymise(QDateTime::currentDateTimeUtc().addSecs(60)), 1);
    EXPECT_EQ(store.findId("B")->request.body, "");
    EXPECT_FALSE(store.findId("A")->request.body.isEmpty());
    connection().execute("DELETE FROM ids WHERE id = 'B'");
    EXPECT_EQ(store.damages().size(), 1);
    EXPECT_THROW(store.backUp("copy"), JournalError);
}

TEST_F(Postgres, WhoeverIsNotLetInIsToldWhatToDo)
{
    connection().execute("DROP ROLE IF EXISTS limited");
    connection().execute("CREATE ROLE limited LOGIN CONNECTION LIMIT 0");
    const std::tuple<const char*, const char*, const char*> rows[] = {{"postgres", "nosuch", "createdb"},
        {"nobody", "postgres", ".pgpass"}, {"limited", "postgres", "max_connections"}};
    for (const auto& [user, database, advice] : rows) {
        PostgresPlace place = server.place();
        place.user = user;
        place.database = database;
        try {
            const PostgresConnection refused(place, 100);
            FAIL() << user;
        } catch (const JournalError& error) {
            EXPECT_TRUE(error.advice().contains(advice)) << error.what();
            const bool isOfAddress = dynamic_cast<const WrongPlace*>(&error) != nullptr;
            EXPECT_EQ(isOfAddress, qstrcmp(user, "limited") != 0);
        }
    }
}

TEST_F(Postgres, OptionThatLibpqDoesNotTakeIsToldBeforeAnybodyIsAsked)
{
    for (const char* const option :
        {"sslmode=always", "ssl_mode=require", "keepalives_idle=soon", "port=x"}) {
        try {
            PostgresConnection(PostgresPlace::of(server.address() + '&' + option), 1000);
            FAIL() << option;
        } catch (const WrongPlace& error) {
            EXPECT_FALSE(QString(error.what()).contains("answers again")) << error.what();
        }
    }
}

TEST_F(Postgres, ServicesAreKnownByNameWhateverTheAddressSays)
{
    const PostgresPlace named
        = PostgresPlace::of(server.address() + "&application_name=shop&options=-c%20application_name%3Dshop");
    const QString name = "SELECT current_setting('application_name')";
    EXPECT_TRUE(PostgresConnection(named, 1000).value(name).toString().startsWith("frspf "));
}

TEST_F(Postgres, WhoMeetsALockedTableWaitsForItOnceAndTheOthersNot)
{
    const QString month = tables().constFirst();
    const struct
    {
        QString lock;
        bool mayRead;
        bool mayWrite;
    } cases[] = {
        {"LOCK TABLE documents", false, false},
        {"LOCK TABLE documents IN SHARE MODE", true, false},
        {"LOCK TABLE " + month, false, false},
        {"REINDEX TABLE " + month, false, false},
        // What is locked is nobody else's row.
        {"SELECT 1 FROM documents WHERE id = 'A' FOR UPDATE", true, true},
    };
    PostgresStore hasty(server.place(), 50);
    PostgresStore patient(server.place(), 60'000);
    RegisterLeases leases(server.place(), std::chrono::seconds(15));
    ASSERT_TRUE(leases.take({"till1"}));
    patient.accept(request("A"));
    const auto isRefused = [](const std::function<void()>& work) {
        try {
            work();
            return false;
        } catch (const JournalError&) {
            return true;
        }
    };
    for (const auto& [lock, mayRead, mayWrite] : cases) {
        SCOPED_TRACE(lock.toStdString());
        PostgresConnection other = connection();
        std::vector<bool> refused;
        QElapsedTimer asked;
        other.together([&, statement = lock] {
            other.execute(statement);
            EXPECT_TRUE(isRefused([&] { hasty.withdraw("A"); }));
            asked.start();
            refused = {isRefused([&] { patient.find({}); }),
                isRefused([&] { patient.accept(request(QUuid::createUuid().toString())); })};
            EXPECT_EQ(leases.renew(), QStringList());
        });
        EXPECT_LT(asked.elapsed(), 30'000);
        EXPECT_EQ(refused, (std::vector<bool>{!mayRead, !mayWrite}));
        EXPECT_FALSE(isRefused([&] { patient.accept(request(QUuid::createUuid().toString())); }));
    }
}

TEST(SilentServer, IsNotWaitedForByOneConnectionAfterTheOther)
{
    const QTemporaryDir folder;
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{AF_UNIX, {}};
    qstrncpy(address.sun_path, qPrintable(folder.filePath(".s.PGSQL.5432")), sizeof(address.sun_path));
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 2), 0);
    const PostgresPlace place
        = PostgresPlace::of("postgresql://postgres@/postgres?connect_timeout=0&host=" + folder.path());
    EXPECT_THROW(PostgresConnection(place, 100), JournalError);
    QElapsedTimer second;
    second.start();
    EXPECT_THROW(PostgresConnection(place, 100), JournalError);
    EXPECT_LT(second.elapsed(), 1'000);
    ::close(listener);
}

TEST(PostgresPlace, IsReadAndShownWithoutPassword)
{
    const struct
    {
        const char* text;
        const char* shown;
    } rows[] = {
        {"postgresql://frspf:se%3Acret@db.shop:5433/rack?sslmode=verify-full",
            "postgresql://frspf@db.shop:5433/rack"},
        {"postgres://[::1]/rack", "postgresql://::1/rack"},
        {"postgresql:///rack?host=/run/postgresql&user=anna&password=secret",
            "postgresql://anna@/run/postgresql/rack"},
        {"postgresql://a,b/rack", "postgresql://a,b/rack"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(PostgresPlace::of(row.text).shown(), row.shown);
    EXPECT_EQ(PostgresPlace::of(rows[0].text).password, "se:cret");
    EXPECT_EQ(PostgresPlace::of(rows[0].text).parameters.value("sslmode"), "verify-full");
    EXPECT_FALSE(PostgresPlace::isPlace("/var/lib/frspf/sales.sqlite"));
    for (const char* const wrong : {"postgresql://db", "postgresql://db/",
             "postgresql://anna:secret@db:x/rack", "postgresql://db/rack?A b=secret"}) {
        try {
            PostgresPlace::of(wrong);
            FAIL() << wrong;
        } catch (const JournalError& error) {
            EXPECT_FALSE(QString(error.what()).contains("secret"));
        }
    }
}

TEST(PostgresPlace, PasswordIsTheMachinesForWhoeverHasNoneOfTheirOwn)
{
    const QTemporaryDir machine;
    const QTemporaryDir home;
    const QByteArray formerHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    const QString name = machine.filePath(".pgpass");
    const auto fileFor = [&machine](const char* address) {
        return passwordFile(PostgresPlace::of(address), machine.path());
    };
    EXPECT_EQ(fileFor("postgresql://frspf@db/rack"), "") << "neither has one";
    EXPECT_TRUE(QFile(name).open(QIODevice::WriteOnly));
    EXPECT_EQ(fileFor("postgresql://frspf@db/rack?sslmode=verify-full"), name);
    EXPECT_EQ(fileFor("postgresql://frspf:secret@db/rack"), "");
    EXPECT_EQ(fileFor("postgresql://frspf@db/rack?passfile=/etc/frspf/pgpass"), "");
    qputenv("PGPASSFILE", "/etc/frspf/pgpass");
    EXPECT_EQ(fileFor("postgresql://frspf@db/rack"), "");
    qunsetenv("PGPASSFILE");
    EXPECT_TRUE(QFile(home.filePath(".pgpass")).open(QIODevice::WriteOnly));
    EXPECT_EQ(fileFor("postgresql://frspf@db/rack"), "");
    qputenv("HOME", formerHome);
}

} // namespace
