/*
 * Gives the tests a sample asset that records its own life: the constructor and destructor keep a
 * locked set of live instances, and the awake calls note mode, order and thread before running an
 * optional hook. Loading threads can construct objects too, hence the mutex and the atomic flag.
 * Transfer fixes the order in which the fields lie in a file.
 */
#include "Runtime/objects/serialize/tests/PersistentTestAsset.h"

#include "Runtime/objects/serialize/TransferFunctions.h"

#include <atomic>
#include <mutex>
#include <set>

IMPLEMENT_CLASS(PersistentTestAsset)
IMPLEMENT_OBJECT_SERIALIZE(PersistentTestAsset)
IMPLEMENT_CLASS(PersistentTestAbstract)
IMPLEMENT_CLASS(PersistentTestScript)
IMPLEMENT_OBJECT_SERIALIZE(PersistentTestScript)

namespace
{
std::atomic<bool> g_Tracked{true};
std::mutex g_LiveMutex;
std::set<PersistentTestAsset*> g_Live;
} // namespace

std::function<void(PersistentTestAsset&, AwakeFromLoadMode)> PersistentTestAsset::s_OnAwake;
std::function<void(PersistentTestAsset&)> PersistentTestAsset::s_OnThreadAwake;

PersistentTestAsset::PersistentTestAsset(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode)
{
    if (!g_Tracked.load())
        return;
    std::lock_guard<std::mutex> lock(g_LiveMutex);
    g_Live.insert(this);
}

PersistentTestAsset::~PersistentTestAsset()
{
    std::lock_guard<std::mutex> lock(g_LiveMutex);
    // Erases even with tracking off, so an asset made before it was turned off doesn't leave a
    // dangling pointer; erasing an unknown one does nothing.
    g_Live.erase(this);
}

void PersistentTestAsset::SetTracked(bool tracked)
{
    g_Tracked = tracked;
}

std::vector<PersistentTestAsset*> PersistentTestAsset::LiveInstances()
{
    std::lock_guard<std::mutex> lock(g_LiveMutex);
    // A copy, so that callers can destroy assets while going through it: the destructor takes the
    // same mutex and changes the set.
    return std::vector<PersistentTestAsset*>(g_Live.begin(), g_Live.end());
}

std::vector<int>& PersistentTestAsset::AwakeOrder()
{
    static std::vector<int> order;
    return order;
}

void PersistentTestAsset::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    m_LastAwakeMode = mode;
    if (g_Tracked.load())
        AwakeOrder().push_back(GetInstanceID());
    if (s_OnAwake)
        s_OnAwake(*this, mode);
}

void PersistentTestAsset::AwakeAfterLoadThreaded()
{
    m_ThreadAwakeThread = std::this_thread::get_id();
    if (s_OnThreadAwake)
        s_OnThreadAwake(*this);
}

template <class TransferFunction>
void PersistentTestAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Value);
    TRANSFER(m_Name);
    transfer.Align();
    TRANSFER(m_Data);
    TRANSFER(m_Scale);
    TRANSFER(m_Ref);
    TRANSFER(m_Refs);
    // Bytes past the fields above (a fuzzer's) go on into a map and nested
    // arrays; nothing else stores them.
    if constexpr (TransferFunction::IsReading())
    {
        // An object that ends here is complete, and m_Table and m_Nested keep the values they had.
        if (transfer.GetCachedReader().GetBytesLeft() == 0)
            return;
        TRANSFER(m_Table);
        TRANSFER(m_Nested);
    }
}

template <class TransferFunction>
void PersistentTestScript::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Field);
}
