// SqliteStore as a save: what survives a crash, a clean close and a failing disk.
#include "StoreTestSupport.h"

#include "engine/store/SqliteStore.h"

#include <sys/resource.h>

#include <algorithm>
#include <csignal>

namespace engine::test {
namespace {

class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Instance().Clear(); }

    std::unique_ptr<SqliteStore> Reopen() {
        OpenResult result;
        auto store = SqliteStore::Open(file, &result);
        EXPECT_EQ(result.status, OpenStatus::Opened) << result.message;
        return store;
    }

    TempFolder folder;
    fs::path file = folder / "save.db";
};

TEST_F(SqliteStoreTest, CrashKeepsCommittedFramesAndLosesTheFrameInFlight) {
    int code = RunInChild([&]() -> int {
        auto store = SqliteStore::Open(file);
        store->SetString("_score", "100");
        store->SetInt("level", 1);
        store->Commit();
        store->SetString("_score", "40");
        store->SetInt("level", 2);
        store->SetInt("unsaved", 1);
        ::_exit(0); // no commit, no close
    });
    ASSERT_EQ(code, 0);
    auto store = Reopen();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("_score"), "100");
    EXPECT_EQ(store->GetInt("level"), 1);
    EXPECT_FALSE(store->HasKey("unsaved"));
    store.reset();

    // An uncommitted DeleteAll is lost just the same; a committed one stays.
    ASSERT_EQ(RunInChild([&]() -> int {
                  auto s = SqliteStore::Open(file);
                  s->DeleteAll();
                  s->SetInt("fresh", 1);
                  ::_exit(0);
              }),
              0);
    store = Reopen();
    EXPECT_EQ(store->GetString("_score"), "100");
    EXPECT_FALSE(store->HasKey("fresh"));
    store.reset();

    ASSERT_EQ(RunInChild([&]() -> int {
                  auto s = SqliteStore::Open(file);
                  s->DeleteAll();
                  s->Commit();
                  ::_exit(0);
              }),
              0);
    store = Reopen();
    EXPECT_FALSE(store->HasKey("_score"));
    EXPECT_FALSE(store->HasKey("level"));
}

TEST_F(SqliteStoreTest, CloseCommitsWhatIsPending) {
    auto store = SqliteStore::Open(file);
    store->SetInt("level", 3);
    EXPECT_TRUE(store->HasPending());
    store.reset();
    EXPECT_EQ(Reopen()->GetInt("level"), 3);
}

TEST_F(SqliteStoreTest, SaveMakesWritesDurableAtOnce) {
    auto store = SqliteStore::Open(file);
    store->SetString("_score", "7");
    store->Save();
    EXPECT_FALSE(store->HasPending());
    EXPECT_EQ(RawValue(file, "_score"), "7"); // seen by another connection while the game runs
    store->SetString("_score", "7");
    EXPECT_FALSE(store->HasPending()) << "the value it already holds: nothing to save";
}

// Lowers the largest file size this process may write, as a nearly full disk would; restores it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

TEST_F(SqliteStoreTest, FailedCommitIsReportedKeptAndRetried) {
    auto store = SqliteStore::Open(file);
    store->SetString("_score", "100");
    store->Commit();

    store->SetString("_score", "5");
    store->SetString("album", std::string(4 << 20, 'p')); // does not fit under the limit
    {
        FileSizeLimit limit(256 << 10);
        store->Commit();
        EXPECT_TRUE(store->LastCommitFailed());
        store->Commit(); // still failing: reported again, but logged once
        EXPECT_TRUE(store->LastCommitFailed());
    }
    EXPECT_TRUE(store->HasPending());
    EXPECT_TRUE(Log::Instance().Contains(LogLevel::Error, file.string()));
    EXPECT_EQ(std::count_if(Log::Instance().Entries().begin(), Log::Instance().Entries().end(),
                            [](const LogEntry& e) { return e.level == LogLevel::Error; }),
              1);
    EXPECT_EQ(store->GetString("_score"), "5"); // the game plays on from the mirror
    EXPECT_EQ(RawValue(file, "_score"), "100"); // and nothing of the failed frame reached the file
    EXPECT_EQ(RawValue(file, "album"), "<none>");

    store->Commit();
    EXPECT_FALSE(store->LastCommitFailed());
    EXPECT_FALSE(store->HasPending());
    store.reset();
    store = Reopen();
    EXPECT_EQ(store->GetString("_score"), "5");
    EXPECT_EQ(store->GetString("album").size(), std::size_t{4 << 20});
}

} // namespace
} // namespace engine::test
