#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The games-services platform the device signs in to: the sign-in and the saved-game slots (a name, a
// description text and binary data kept together). The platform itself is not on this machine; this is
// an in-process stand-in that behaves as the game expects and that tests script: requests succeed or
// fail with a status, may never answer until released (a time-out for the caller), and answer on the
// caller's context, inline, or from a worker thread.

namespace engine {

/// How a sign-in ended. Success is the only success.
enum class SignInStatus : int {
    Success = 0,
    Canceled = 1,
    NetworkError = 2,
    InternalError = 3,
};

/// How a saved-game request ended. Success is the only success.
enum class SavedGameStatus : int {
    Success = 0,
    TimedOut = 1,
    NetworkError = 2,
    InternalError = 3,
    NotAuthorized = 4,
};

/// The status's name, as the platform reports it in messages ("Success", "TimedOut", ...).
std::string_view StatusName(SavedGameStatus status) noexcept;
std::string_view StatusName(SignInStatus status) noexcept;

/// Where a read may be answered from.
enum class DataSource { CacheOrNetwork, NetworkOnly };
/// How an open settles versions saved from several devices; the only policy keeps the latest.
enum class ConflictPolicy { MostRecentlySaved };

/// What the platform tells of a slot. `openToken` is non-zero for a slot handed out by an open, which
/// reads and commits require.
struct SavedGameMetadata {
    std::string name;
    std::string description;
    std::int64_t lastModifiedMs = 0; ///< UTC ms since 1970-01-01 of the last commit, 0 for a new slot
    std::uint64_t openToken = 0;
};

/// A commit's change of the metadata: only the description.
struct SavedGameUpdate {
    std::optional<std::string> description;
};

class GamesServices;

/// The saved-game requests. Each answers its callback exactly once (unless held and never released).
class SavedGameClient {
public:
    using ListCallback = std::function<void(SavedGameStatus, std::vector<SavedGameMetadata>)>;
    using OpenCallback = std::function<void(SavedGameStatus, SavedGameMetadata)>;
    using ReadCallback = std::function<void(SavedGameStatus, std::vector<std::uint8_t>)>;
    using CommitCallback = std::function<void(SavedGameStatus, SavedGameMetadata)>;

    explicit SavedGameClient(GamesServices& services) : m_services(services) {}

    /// Every slot, in the platform's order (by name).
    void ListSlots(DataSource source, ListCallback callback);
    /// Opens the slot, creating an empty one when it does not exist.
    void OpenSlot(std::string name, DataSource source, ConflictPolicy policy, OpenCallback callback);
    /// The data of an opened slot (empty for a new one).
    void ReadSlot(SavedGameMetadata opened, ReadCallback callback);
    /// Replaces the data of an opened slot and applies the update; answers the new metadata.
    void CommitSlot(SavedGameMetadata opened, SavedGameUpdate update, std::vector<std::uint8_t> data,
                    CommitCallback callback);

private:
    GamesServices& m_services;
};

/// The platform, one per process. Safe to call from any thread.
class GamesServices {
public:
    /// How answers reach the caller.
    enum class Delivery {
        Post,   ///< posted to the dispatch context current at the call (inline when there was none)
        Inline, ///< inside the call, before it returns
        Worker, ///< from a worker thread
        Hold,   ///< kept until ReleaseHeld, then posted as Post does
    };
    enum class Request { SignIn, List, Open, Read, Commit };

    /// The slot as stored.
    struct StoredSlot {
        std::string description;
        std::vector<std::uint8_t> data;
        std::int64_t lastModifiedMs = 0;
    };

    static constexpr std::string_view PlatformName = "GamesServices";

    static GamesServices& Instance();

    GamesServices();
    ~GamesServices();
    GamesServices(const GamesServices&) = delete;
    GamesServices& operator=(const GamesServices&) = delete;

    /// Whether a user is signed in.
    bool IsAuthenticated() const;
    /// Asks the user to sign in; answers the status. A success signs the user in.
    void Authenticate(std::function<void(SignInStatus)> callback);
    /// The saved-game client, or nullptr when saved games are not available.
    SavedGameClient* SavedGame();

    // Scripting, for tests and the headless game.
    void SetSignedIn(bool signedIn);
    /// What every later sign-in answers (Success unless set).
    void SetSignInAnswer(SignInStatus status);
    void SetSavedGamesAvailable(bool available);
    void SetDelivery(Delivery delivery);
    /// The next `count` requests of this kind answer `status` and change nothing.
    void FailNext(Request request, SavedGameStatus status, int count = 1);
    /// Held answers waiting for release.
    std::size_t HeldCount() const;
    /// Posts every held answer (in request order) to the context of its request; returns how many.
    std::size_t ReleaseHeld();
    /// Requests of this kind made so far.
    int Calls(Request request) const;
    std::optional<StoredSlot> Slot(std::string_view name) const;
    void PutSlot(std::string name, StoredSlot slot);
    void RemoveSlot(std::string_view name);
    /// The clock of last-modified times; the system clock unless set.
    void SetClock(std::function<std::int64_t()> utcNowMs);
    /// Back to a fresh platform: nobody signed in, no slots, answers posted. Held answers are dropped.
    void ResetForTests();

private:
    friend class SavedGameClient;
    struct State;

    /// Counts the request and runs `answer` (its effect and its callback) as the delivery mode says.
    void Deliver(Request request, std::function<void()> answer);
    /// The scripted failure of this kind now due, if any (consumed).
    std::optional<SavedGameStatus> TakeFailure(Request request);

    std::unique_ptr<State> m_state;
    std::unique_ptr<SavedGameClient> m_client;
};

} // namespace engine
