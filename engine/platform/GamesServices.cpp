/*
 * Answers sign-in and saved-game requests in process from one mutex-guarded State. A request wraps
 * its effect and its callback in a closure and gives it to Deliver, which counts it and runs,
 * posts, enqueues or holds it. The effect therefore happens when the answer runs, not when the
 * request is made. Saved-game answers first consume a scripted failure, then touch the slots under
 * the lock, and call back after releasing it. Reads and commits need metadata from an earlier
 * open, whose token IsOpened checks.
 */
#include "engine/platform/GamesServices.h"

#include "engine/core/Dispatch.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/ThreadPool.h"

#include <chrono>
#include <deque>
#include <map>
#include <mutex>

namespace engine {

std::string_view StatusName(SavedGameStatus status) noexcept {
    switch (status) {
    case SavedGameStatus::Success: return "Success";
    case SavedGameStatus::TimedOut: return "TimedOut";
    case SavedGameStatus::NetworkError: return "NetworkError";
    case SavedGameStatus::InternalError: return "InternalError";
    case SavedGameStatus::NotAuthorized: return "NotAuthorized";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "Unknown";
}

std::string_view StatusName(SignInStatus status) noexcept {
    switch (status) {
    case SignInStatus::Success: return "Success";
    case SignInStatus::Canceled: return "Canceled";
    case SignInStatus::NetworkError: return "NetworkError";
    case SignInStatus::InternalError: return "InternalError";
    }
    return "Unknown";
}

// Shared by the platform and its SavedGameClient. The methods in here take no lock themselves, so
// the caller must already hold the mutex.
struct GamesServices::State {
    struct Held {
        // The dispatch context current when the request was made, or null. It is not owned, so it
        // must still exist when ReleaseHeld posts to it.
        DispatchContext* context;
        std::function<void()> answer;
    };
    // One FailNext script: how many more requests of this kind are to end with the status.
    struct Failure {
        Request request;
        SavedGameStatus status;
        int count;
    };

    mutable std::mutex mutex;
    bool signedIn = false;
    SignInStatus signInAnswer = SignInStatus::Success;
    bool savedGamesAvailable = true;
    Delivery delivery = Delivery::Post;
    std::vector<Failure> failures;
    std::deque<Held> held;
    std::map<Request, int> calls;
    // The transparent comparator lets Slot and RemoveSlot search with a string_view without
    // building a string.
    std::map<std::string, StoredSlot, std::less<>> slots;
    /// The token of each slot's latest open; a commit or read needs a token the platform handed out.
    std::map<std::string, std::uint64_t, std::less<>> openTokens;
    // Starts at 1 because token 0 marks metadata that did not come from an open.
    std::uint64_t nextToken = 1;
    std::function<std::int64_t()> clock;

    std::int64_t Now() const {
        // CommitSlot calls this with the mutex held, and the mutex is not recursive, so a scripted
        // clock must not call back into the platform.
        if (clock) {
            return clock();
        }
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
    // Accepts tokens up to the slot's latest one, so opening a slot again does not shut out an
    // earlier holder. If a slot was opened with tokens 4 and then 7, metadata carrying either
    // passes, while 0 and 8 are refused.
    bool IsOpened(const SavedGameMetadata& opened) const {
        auto found = openTokens.find(opened.name);
        return opened.openToken != 0 && found != openTokens.end() && opened.openToken <= found->second;
    }
    SavedGameMetadata Metadata(const std::string& name, const StoredSlot& slot, std::uint64_t token) const {
        return SavedGameMetadata{name, slot.description, slot.lastModifiedMs, token};
    }
};

GamesServices& GamesServices::Instance() {
    static GamesServices services;
    return services;
}

namespace {
// At start-up, not on first use: the first use may be a worker's.
const ResetOnce resetGamesServices{"engine::GamesServices", [] { GamesServices::Instance().ResetForTests(); }};
} // namespace

GamesServices::GamesServices()
    : m_state(std::make_unique<State>()), m_client(std::make_unique<SavedGameClient>(*this)) {}
// Defaulted here, where State is a complete type, because unique_ptr needs that to destroy it.
GamesServices::~GamesServices() = default;

bool GamesServices::IsAuthenticated() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->signedIn;
}

void GamesServices::Authenticate(std::function<void(SignInStatus)> callback) {
    Deliver(Request::SignIn, [this, callback = std::move(callback)] {
        SignInStatus status;
        {
            std::lock_guard lock(m_state->mutex);
            status = m_state->signInAnswer;
            // Only a success changes the signed-in state; a failed sign-in leaves an already
            // signed-in user as is.
            if (status == SignInStatus::Success) {
                m_state->signedIn = true;
            }
        }
        // Called after the lock is released, so the callback can use the platform again and
        // already sees the new signed-in state.
        callback(status);
    });
}

SavedGameClient* GamesServices::SavedGame() {
    std::lock_guard lock(m_state->mutex);
    // The platform keeps ownership of the client. Unavailability only affects this lookup: a
    // pointer fetched earlier goes on working.
    return m_state->savedGamesAvailable ? m_client.get() : nullptr;
}

void GamesServices::SetSignedIn(bool signedIn) {
    std::lock_guard lock(m_state->mutex);
    m_state->signedIn = signedIn;
}

void GamesServices::SetSignInAnswer(SignInStatus status) {
    std::lock_guard lock(m_state->mutex);
    m_state->signInAnswer = status;
}

void GamesServices::SetSavedGamesAvailable(bool available) {
    std::lock_guard lock(m_state->mutex);
    m_state->savedGamesAvailable = available;
}

void GamesServices::SetDelivery(Delivery delivery) {
    std::lock_guard lock(m_state->mutex);
    m_state->delivery = delivery;
}

void GamesServices::FailNext(Request request, SavedGameStatus status, int count) {
    std::lock_guard lock(m_state->mutex);
    // Scripts for the same kind queue up, and TakeFailure uses the oldest first.
    m_state->failures.push_back({request, status, count});
}

std::size_t GamesServices::HeldCount() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->held.size();
}

std::size_t GamesServices::ReleaseHeld() {
    std::deque<State::Held> held;
    {
        std::lock_guard lock(m_state->mutex);
        // Taking the whole queue under the lock lets the answers run without it. A request made by
        // one of them while the mode is still Hold joins the new queue and waits for the next
        // release.
        held.swap(m_state->held);
    }
    for (auto& item : held) {
        if (item.context != nullptr) {
            item.context->Post(std::move(item.answer));
        } else {
            // No context was current at the request, so the answer runs on the releasing thread.
            item.answer();
        }
    }
    return held.size();
}

int GamesServices::Calls(Request request) const {
    std::lock_guard lock(m_state->mutex);
    // A lookup rather than operator[], so asking about a kind that was not requested adds no
    // entry.
    auto found = m_state->calls.find(request);
    return found == m_state->calls.end() ? 0 : found->second;
}

std::optional<GamesServices::StoredSlot> GamesServices::Slot(std::string_view name) const {
    std::lock_guard lock(m_state->mutex);
    auto found = m_state->slots.find(name);
    if (found == m_state->slots.end()) {
        return std::nullopt;
    }
    return found->second;
}

void GamesServices::PutSlot(std::string name, StoredSlot slot) {
    std::lock_guard lock(m_state->mutex);
    // Replaces the whole slot, modification time included, and hands out no token, so a caller
    // still has to open the slot before reading it.
    m_state->slots[std::move(name)] = std::move(slot);
}

void GamesServices::RemoveSlot(std::string_view name) {
    std::lock_guard lock(m_state->mutex);
    // Leaves the token in openTokens. Metadata opened earlier still passes IsOpened afterwards: a
    // read then fails because the slot is gone, while a commit creates it again.
    if (auto found = m_state->slots.find(name); found != m_state->slots.end()) {
        m_state->slots.erase(found);
    }
}

void GamesServices::SetClock(std::function<std::int64_t()> utcNowMs) {
    std::lock_guard lock(m_state->mutex);
    m_state->clock = std::move(utcNowMs);
}

void GamesServices::ResetForTests() {
    std::deque<State::Held> dropped;
    {
        std::lock_guard lock(m_state->mutex);
        dropped.swap(m_state->held);
        m_state->signedIn = false;
        m_state->signInAnswer = SignInStatus::Success;
        m_state->savedGamesAvailable = true;
        m_state->delivery = Delivery::Post;
        m_state->failures.clear();
        m_state->calls.clear();
        m_state->slots.clear();
        // Metadata opened before the reset is refused from here on, until its slot is opened
        // again. The token counter itself keeps running.
        m_state->openTokens.clear();
        m_state->clock = nullptr;
    }
    // Destroyed outside the lock: an answer's captures may call back into the platform.
    dropped.clear();
}

// The mutex must not be held by the caller, both because this locks it and because the answer may
// run before this returns and lock it too.
void GamesServices::Deliver(Request request, std::function<void()> answer) {
    Delivery delivery;
    {
        std::lock_guard lock(m_state->mutex);
        ++m_state->calls[request];
        delivery = m_state->delivery;
        // Queued under the same lock that read the mode, so a concurrent ReleaseHeld or reset sees
        // the request either fully queued or not at all.
        if (delivery == Delivery::Hold) {
            m_state->held.push_back({DispatchContext::Current(), std::move(answer)});
            return;
        }
    }
    switch (delivery) {
    case Delivery::Inline: answer(); return;
    case Delivery::Worker: ThreadPool::Shared().Enqueue(std::move(answer)); return;
    case Delivery::Post:
    // Hold has already returned above; the label only completes the switch.
    case Delivery::Hold:
        if (DispatchContext* context = DispatchContext::Current()) {
            context->Post(std::move(answer));
        } else {
            answer();
        }
        return;
    }
}

// Called when an answer runs, so a failure scripted while a request is held still applies to it on
// release.
std::optional<SavedGameStatus> GamesServices::TakeFailure(Request request) {
    std::lock_guard lock(m_state->mutex);
    auto& failures = m_state->failures;
    for (auto it = failures.begin(); it != failures.end(); ++it) {
        if (it->request == request) {
            SavedGameStatus status = it->status;
            // The entry goes once its count is used up: with a count of 2, the first request
            // leaves 1 and the second removes it. The status is copied beforehand because erasing
            // invalidates the iterator.
            if (--it->count <= 0) {
                failures.erase(it);
            }
            return status;
        }
    }
    return std::nullopt;
}

void SavedGameClient::ListSlots(DataSource /*source*/, ListCallback callback) {
    m_services.Deliver(GamesServices::Request::List, [this, callback = std::move(callback)] {
        if (auto failure = m_services.TakeFailure(GamesServices::Request::List)) {
            callback(*failure, {});
            return;
        }
        std::vector<SavedGameMetadata> slots;
        {
            auto& state = *m_services.m_state;
            std::lock_guard lock(state.mutex);
            for (const auto& [name, slot] : state.slots) {
                // Token 0 means that listed metadata cannot be read or committed until the slot is
                // opened.
                slots.push_back(state.Metadata(name, slot, 0));
            }
        }
        callback(SavedGameStatus::Success, std::move(slots));
    });
}

void SavedGameClient::OpenSlot(std::string name, DataSource /*source*/, ConflictPolicy /*policy*/,
                               OpenCallback callback) {
    m_services.Deliver(GamesServices::Request::Open, [this, name = std::move(name), callback = std::move(callback)] {
        if (auto failure = m_services.TakeFailure(GamesServices::Request::Open)) {
            // Carries the requested name but token 0, so a failed open gives no access, and no
            // slot has been created.
            callback(*failure, SavedGameMetadata{name, {}, 0, 0});
            return;
        }
        SavedGameMetadata opened;
        {
            auto& state = *m_services.m_state;
            std::lock_guard lock(state.mutex);
            auto& slot = state.slots[name]; // opening a missing slot creates it
            const std::uint64_t token = state.nextToken++;
            state.openTokens[name] = token;
            opened = state.Metadata(name, slot, token);
        }
        callback(SavedGameStatus::Success, std::move(opened));
    });
}

void SavedGameClient::ReadSlot(SavedGameMetadata opened, ReadCallback callback) {
    m_services.Deliver(GamesServices::Request::Read,
                       [this, opened = std::move(opened), callback = std::move(callback)] {
                           if (auto failure = m_services.TakeFailure(GamesServices::Request::Read)) {
                               callback(*failure, {});
                               return;
                           }
                           std::vector<std::uint8_t> data;
                           SavedGameStatus status = SavedGameStatus::Success;
                           {
                               auto& state = *m_services.m_state;
                               std::lock_guard lock(state.mutex);
                               auto found = state.slots.find(opened.name);
                               // Both checks are needed, since a removed slot keeps its token
                               // entry.
                               if (!state.IsOpened(opened) || found == state.slots.end()) {
                                   status = SavedGameStatus::InternalError;
                               } else {
                                   // Copied under the lock, so a later commit cannot change what
                                   // the callback receives.
                                   data = found->second.data;
                               }
                           }
                           callback(status, std::move(data));
                       });
}

void SavedGameClient::CommitSlot(SavedGameMetadata opened, SavedGameUpdate update, std::vector<std::uint8_t> data,
                                 CommitCallback callback) {
    m_services.Deliver(GamesServices::Request::Commit, [this, opened = std::move(opened), update = std::move(update),
                                                        data = std::move(data), callback = std::move(callback)] {
        if (auto failure = m_services.TakeFailure(GamesServices::Request::Commit)) {
            callback(*failure, opened);
            return;
        }
        // A refused commit answers the metadata it was given, unchanged.
        SavedGameMetadata committed = opened;
        SavedGameStatus status = SavedGameStatus::Success;
        {
            auto& state = *m_services.m_state;
            std::lock_guard lock(state.mutex);
            // Checked before operator[] below, which would otherwise create a slot for a refused
            // commit.
            if (!state.IsOpened(opened)) {
                status = SavedGameStatus::InternalError;
            } else {
                // Several devices (or overlapping commits) resolve to the version saved last.
                auto& slot = state.slots[opened.name];
                slot.data = data;
                // An update without a description keeps the stored one.
                if (update.description) {
                    slot.description = *update.description;
                }
                slot.lastModifiedMs = state.Now();
                // Returns the same token, so the caller can commit again without reopening.
                committed = state.Metadata(opened.name, slot, opened.openToken);
            }
        }
        callback(status, std::move(committed));
    });
}

} // namespace engine
