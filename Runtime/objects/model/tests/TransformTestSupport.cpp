/*
 * Captures log reports for the transform tests, builds their game objects and compares matrices
 * and vectors within a tolerance. While a ReportCapture lives, its log hook copies each report
 * into one static list, which Entries, Count and Find read. TransformFixture keeps what it makes
 * in m_Objects, and its destructor frees those objects from last to first.
 */
#include "Runtime/objects/model/tests/TransformTestSupport.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/MessageDispatchTable.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS(TransformChangeListener)
IMPLEMENT_CLASS(TestRectTransform)

void RegisterTransformTestMessageHandlers()
{
    RegisterMessageHandler<TransformChangeListener, &TransformChangeListener::OnTransformChanged>(
        kOnTransformChanged, kMessageParameterInt);
}

namespace
{
// The hook is a plain function without an object to write to, so the list is shared. Captures must
// therefore not overlap: a second one clears the entries of the first, and its destructor removes
// the hooks for both.
std::vector<ReportCapture::Entry>& CapturedEntries()
{
    static std::vector<ReportCapture::Entry> entries;
    return entries;
}

void CaptureReport(const std::string& message, std::string&, std::string&, int, std::string&, int& line, int mode,
                   int instanceID)
{
    CapturedEntries().push_back(ReportCapture::Entry{message, mode, line, instanceID});
}

int SwallowPrint(int, const char*, va_list)
{
    return 0;
}
} // namespace

ReportCapture::ReportCapture()
{
    CapturedEntries().clear();
    SetLogPreprocessHook(CaptureReport);
    SetPrintHook(SwallowPrint);
}

ReportCapture::~ReportCapture()
{
    SetLogPreprocessHook(nullptr);
    SetPrintHook(nullptr);
}

const std::vector<ReportCapture::Entry>& ReportCapture::Entries() const
{
    return CapturedEntries();
}

int ReportCapture::Count(const std::string& fragment) const
{
    return static_cast<int>(std::count_if(CapturedEntries().begin(), CapturedEntries().end(), [&](const Entry& e) {
        return e.message.find(fragment) != std::string::npos;
    }));
}

// The pointer leads into the shared vector, so it is good only until the next report is added or
// the next capture begins.
const ReportCapture::Entry* ReportCapture::Find(const std::string& fragment) const
{
    for (const Entry& entry : CapturedEntries())
    {
        if (entry.message.find(fragment) != std::string::npos)
            return &entry;
    }
    return nullptr;
}

TransformFixture::~TransformFixture()
{
    // Components are tracked after their game object and children after their parent, so going
    // backwards frees the dependent objects first. A test that destroys a tracked object itself
    // must also take it out of m_Objects.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        DestroyObjectAndFree(*it);
}

Transform& TransformFixture::MakeTransform(const char* name, Transform* parent)
{
    GameObject* gameObject = ProduceObject<GameObject>();
    Track(gameObject);
    gameObject->Reset();
    gameObject->SetName(name);
    Transform* transform = ProduceObject<Transform>();
    Track(transform);
    transform->Reset();
    gameObject->AddComponentInternal(*transform);
    if (parent != nullptr)
        transform->SetParent(parent, 0);
    // Comes last, so that the game object becomes active with its Transform and parent already in
    // place.
    gameObject->Activate();
    return *transform;
}

Transform& TransformFixture::MakeLooseTransform()
{
    Transform* transform = ProduceObject<Transform>();
    Track(transform);
    transform->Reset();
    return *transform;
}

TransformChangeListener& TransformFixture::Listen(Transform& transform)
{
    TransformChangeListener* listener = ProduceObject<TransformChangeListener>();
    Track(listener);
    // The game object must exist, so a transform from MakeLooseTransform does not fit here.
    transform.GetGameObject().AddComponentInternal(*listener);
    return *listener;
}

void TransformFixture::Pose(Transform& transform, const Vector3f& position, const Vector3f& eulerDegrees,
                            const Vector3f& scale)
{
    transform.SetLocalPosition(position);
    transform.SetLocalEulerAngles(eulerDegrees);
    transform.SetLocalScale(scale);
}

::testing::AssertionResult MatricesNear(const Matrix4x4f& expected, const Matrix4x4f& actual, float epsilon)
{
    for (int i = 0; i < 16; ++i)
    {
        // Written as a negated "<=" so that NaN, for which each comparison is false, counts as a
        // difference.
        if (!(std::fabs(expected[i] - actual[i]) <= epsilon))
            return ::testing::AssertionFailure()
                   << "element " << i << ": expected " << expected[i] << ", got " << actual[i];
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult VectorsNear(const Vector3f& expected, const Vector3f& actual, float epsilon)
{
    for (int i = 0; i < 3; ++i)
    {
        if (!(std::fabs(expected[i] - actual[i]) <= epsilon))
            return ::testing::AssertionFailure() << "(" << expected.x << ", " << expected.y << ", " << expected.z
                                                 << ") expected, got (" << actual.x << ", " << actual.y << ", "
                                                 << actual.z << ")";
    }
    return ::testing::AssertionSuccess();
}
