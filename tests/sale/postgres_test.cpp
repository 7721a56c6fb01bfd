// What PostgreSQL alone must do as a journal's keeper.

#include "clockedstore.h"
#include "documentarchived.h"
#include "hostclock.h"
#include "identifiedsale.h"
#include "journalfailure.h"
#include "pendingsales.h"
#include "postgres/passwordfile.h"
#include "postgresfixture.h"

#include <QFile>

#include <functional>

using namespace sale;

namespace {

TEST_F(Postgres, WhatWasSeenOfADocumentIsForgottenWithTheTransactionAndWithTheServer)
{
    PostgresStore store(server.place());
    EXPECT_THROW(store.accept(request("A"), [] { throw std::runtime_error("no"); }), std::runtime_error);
    DocumentRequest late = request("A");
    late.startBefore = QDateTime::currentDateTimeUtc().addSecs(-1);
    PostgresStore(server.place()).accept(late);
    EXPECT_EQ(store.expire(), QStringList{"A"});
    EXPECT_EQ(store.findId("A")->state, DocumentState::NotIssued);
    // What the server's successor does not have is not archived.
    for (const char* const table : {"ids", "documents"})
        connection.execute(QString("DELETE FROM %1").arg(table));
    EXPECT_FALSE(store.findId("A") || store.archived("A"));
    EXPECT_EQ(store.accept(request("A")).state, DocumentState::Queued);
    EXPECT_TRUE(store.findId("A"));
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
        connection.execute("UPDATE documents SET begun = begun - interval '301 seconds'");
        EXPECT_EQ(giveUpPendingSales(store, "till1").size(), 3);
    }
}

TEST_F(Postgres, DocumentStaysInTheMonthOfItsAcceptance)
{
    const QDateTime december({2031, 12, 31}, {23, 59, 59}, Qt::UTC);
    GivenTime clock(december);
    ClockedStore store(server.place());
    store.accept(request("A"));
    clock.time = december.addSecs(2);
    store.accept(request("B"));
    EXPECT_EQ(store.begin("A", {{{"drive", "9999"}}}), 1);
    store.settle("A", 1, {.state = DocumentState::Issued, .documentNumber = 8});
    const QString count = "SELECT count(*) FROM documents_2031_12 JOIN attempts_2031_12 USING (id)";
    EXPECT_EQ(connection.value(count).toInt(), 1);
    EXPECT_EQ(connection.value("SELECT count(*) FROM documents_2032_01").toInt(), 1);
    EXPECT_EQ(connection.value("SELECT count(*) FROM documents_2032_03").toInt(), 0) << "well ahead";
    EXPECT_EQ(store.findId("A")->accepted, december);
    // A month that was taken away keeps its ids.
    connection.execute("DROP TABLE documents_2031_12, attempts_2031_12");
    EXPECT_THROW(store.accept(request("A")), DocumentArchived);
    EXPECT_THROW(IdentifiedSale(store, request("A")), DocumentArchived) << "before a register is asked";
    EXPECT_EQ(store.archived("A").value().date(), QDate(2031, 12, 31));
    EXPECT_FALSE(store.archived("B") || store.archived("C"));
    // One that is not there, since the server's clock was set, is made behind the first failure.
    const std::function<void()> works[] = {[&] { store.requireRoom(); }, [&] { store.accept(request("D")); },
        [&] { store.acceptAndBegin(request("E"), {}); }};
    for (const std::function<void()>& work : works) {
        connection.execute("DROP TABLE documents_2032_01, attempts_2032_01");
        EXPECT_THROW(work(), JournalError);
        EXPECT_NO_THROW(work());
    }
}

TEST_F(Postgres, TablesOfOtherReleasesAreTold)
{
    connection.execute("UPDATE version SET number = 2, least = 2");
    EXPECT_THROW(PostgresStore store(server.place()), JournalError);
    EXPECT_THROW(PostgresStore::migrate(server.place()), JournalError);
    // One that only has more.
    connection.execute("UPDATE version SET least = 1");
    PostgresStore(server.place()).accept(request("A"));
    PostgresStore::migrate(server.place());
    EXPECT_EQ(connection.value("SELECT number FROM version").toInt(), 2);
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
        connection.execute(change);
        const QString use = textOf([&] { PostgresStore store(server.place()); });
        EXPECT_TRUE(use.contains(wordsOfUse)) << change << qPrintable(use);
        const QString migration = textOf([&] { PostgresStore::migrate(server.place()); });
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
    connection.execute("DELETE FROM ids WHERE id = 'B'");
    EXPECT_EQ(store.damages().size(), 1);
    EXPECT_THROW(store.backUp("copy"), JournalError);
}

TEST(PostgresPlace, IsReadAndShownWithoutPassword)
{
    const std::pair<const char*, const char*> rows[] = {
        {"postgresql://frspf:se%3Acret@db.shop:5433/rack?sslmode=verify-full",
            "postgresql://frspf@db.shop:5433/rack"},
        {"postgres://[::1]/rack", "postgresql://::1/rack"},
        {"postgresql:///rack?host=/run/postgresql&user=anna&password=secret",
            "postgresql://anna@/run/postgresql/rack"},
        {"postgresql://a,b/rack", "postgresql://a,b/rack"},
    };
    for (const auto& [text, shown] : rows)
        EXPECT_EQ(PostgresPlace::of(text).shown(), shown);
    EXPECT_EQ(PostgresPlace::of(rows[0].first).password, "se:cret");
    EXPECT_EQ(PostgresPlace::of(rows[0].first).parameters.value("sslmode"), "verify-full");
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
