// What PostgreSQL alone must do as a journal's keeper.

#include "currenttime.h"
#include "journalerror.h"
#include "mockfactory.h"
#include "postgres/passwordfile.h"
#include "postgres/postgresstore.h"
#include "postgresserver.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace sale;

namespace {

class Postgres : public testing::Test
{
protected:
    Postgres() { server.clear(); }
    ~Postgres() override { MockFactory<CurrentTime>::mocked = nullptr; }

    static DocumentRequest request(const QString& id) { return {id, "sell", R"({"a": 1})", "till1"}; }
    PostgresConnection connection() const { return PostgresConnection(server.place(), 1000); }
    /// All others' ends.
    void cut() const
    {
        connection().value("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
                           "WHERE application_name = 'frspf' AND pid <> pg_backend_pid()");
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

class GivenTime : public CurrentTime
{
public:
    explicit GivenTime(const QString& time)
        : m_time(QDateTime::fromString(time, Qt::ISODate))
    {
        MockFactory<CurrentTime>::mocked = this;
    }
    QDateTime getCurrentDateTime() const override { return m_time; }

private:
    QDateTime m_time;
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

TEST_F(Postgres, DocumentStaysInTheMonthOfItsAcceptance)
{
    GivenTime december("2031-12-31T23:59:59Z");
    PostgresStore store(server.place());
    store.accept(request("A"));
    GivenTime january("2032-01-01T00:00:01Z");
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
    PostgresStore hasty(server.place(), 100);
    EXPECT_THROW(hasty.accept(request("A")), JournalError);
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
    connection().execute("DROP SCHEMA frspf CASCADE");
    try {
        const PostgresStore store(server.place());
        FAIL();
    } catch (const JournalError& error) {
        EXPECT_TRUE(error.advice().contains("frserver migrate"));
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
