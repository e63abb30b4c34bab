#include "Probe.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/JsonRecord.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/math/Quat.hpp"
#include "tests/support/TestWorld.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

// A component with the field kinds scene data sets.
class Holder : public Behaviour {
public:
  static void Describe(TypeInfo<Holder>& t) {
    t.Field("count", &Holder::count)
        .Field("speed", &Holder::speed)
        .Field("offset", &Holder::offset)
        .Field("partner", &Holder::partner)
        .Field("partnerTransform", &Holder::partnerTransform)
        .Field("probes", &Holder::probes)
        .Field("onPress", &Holder::onPress)
        .Method("Adopt", &Holder::Adopt);
  }
  void Adopt(GameObject* object) { adopted = object; }
  GameObject* adopted = nullptr;
  int count = 0;
  float speed = 1;
  Vector3 offset{0, 0, 0};
  Ref<Holder> partner;
  Ref<Transform> partnerTransform;
  std::vector<Ref<Probe>> probes;
  Event onPress;
};

constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "A", "tag": "Vehicle", "position": [1, 2, 3],
   "components": [{"type": "Holder", "id": 10, "fields": {
     "count": 4, "speed": 2.5, "offset": [0, 1, 0],
     "partner": {"ref": 2, "component": "Holder"}, "partnerTransform": {"ref": 2},
     "probes": [{"ref": 3}],
     "onPress": {"listeners": [{"target": {"ref": 3, "component": "Probe"}, "method": "Hit"},
                               {"target": {"ref": 10}, "method": "Adopt", "argument": {"ref": 2}},
                               {"target": {"ref": 2}, "method": "SetActive", "argument": false}]}}}],
   "children": [{"id": 3, "name": "Child", "components": [{"type": "Probe"}]}]},
  {"id": 2, "name": "B", "components": [{"type": "Holder", "fields": {"partner": {"ref": 10}}}]}
]})";

class Data : public ::testing::Test {
protected:
  void SetUp() override {
    Probe::Register();
    RegisterType<Holder>("Holder");
    world.scenes().SetBuildList({"Main"});
    world.scenes().AddSceneText("Main", kScene);
  }
  TestWorld world;
};

TEST_F(Data, SceneFileSetsFieldsAndResolvesReferencesInBothDirections) {
  SceneManager::LoadScene("Main");
  GameObject* a = GameObject::Find("A");
  GameObject* b = GameObject::Find("B");
  ASSERT_TRUE(a && b);
  auto* holder = a->GetComponent<Holder>();
  EXPECT_EQ(holder->count, 4);
  EXPECT_FLOAT_EQ(holder->speed, 2.5f);
  EXPECT_EQ(holder->offset, Vector3(0, 1, 0));
  EXPECT_EQ(a->tag(), "Vehicle");
  EXPECT_EQ(a->transform().position(), Vector3(1, 2, 3));
  EXPECT_EQ(holder->partner.Get(), b->GetComponent<Holder>());
  EXPECT_EQ(holder->partnerTransform.Get(), &b->transform()) << "an object id picks the component";
  EXPECT_EQ(b->GetComponent<Holder>()->partner.Get(), holder) << "references may point back";
  ASSERT_EQ(holder->probes.size(), 1u);
  EXPECT_EQ(holder->probes[0]->name(), "Child");
}

TEST_F(Data, PersistentListenersCallBoundMethodsThenRuntimeListeners) {
  SceneManager::LoadScene("Main");
  auto* holder = GameObject::Find("A")->GetComponent<Holder>();
  int runtimeCalls = 0;
  holder->onPress.AddListener([&] { ++runtimeCalls; });
  holder->onPress.Invoke();
  EXPECT_EQ(holder->probes[0]->hits, 1);
  EXPECT_EQ(GameObject::Find("B"), nullptr) << "SetActive(false) was bound with its argument";
  ASSERT_NE(holder->adopted, nullptr) << "an object argument is a reference of the file";
  EXPECT_EQ(holder->adopted->name(), "B");
  EXPECT_EQ(runtimeCalls, 1);
  holder->onPress.RemoveAllListeners();
  holder->onPress.Invoke();
  EXPECT_EQ(runtimeCalls, 1);
  EXPECT_EQ(holder->probes[0]->hits, 2) << "persistent listeners belong to the data";
}

TEST_F(Data, ThrowingListenerIsContained) {
  ScopedLogCapture log;
  Event event;
  int after = 0;
  event.AddListener([] { throw std::runtime_error("listener failed"); });
  event.AddListener([&] { ++after; });
  event.Invoke();
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "listener failed"));
}

TEST_F(Data, BadSceneDataIsLoggedAndTheRestLoads) {
  ScopedLogCapture log;
  world.scenes().AddSceneText("Main", R"({"objects": [
    {"name": "Good", "components": [{"type": "Holder", "fields": {"count": "four", "speed": 3}},
                                    {"type": "NoSuchType"}]},
    {"name": "Other", "components": [{"type": "Holder", "fields": {"partner": {"ref": 99}}}]}]})");
  SceneManager::LoadScene("Main");
  auto* holder = GameObject::Find("Good")->GetComponent<Holder>();
  EXPECT_EQ(holder->count, 0);
  EXPECT_FLOAT_EQ(holder->speed, 3);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "count: expected an integer"));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "NoSuchType"));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "no object or component with id 99"));
}

TEST_F(Data, InstantiateCopiesTheTreeAndRemapsInnerReferences) {
  SceneManager::LoadScene("Main");
  GameObject* a = GameObject::Find("A");
  TakeTrace();
  GameObject& copy = Instantiate(*a, Vector3(5, 0, 0), Quat::Identity());
  EXPECT_EQ(copy.name(), "A(Clone)");
  EXPECT_EQ(copy.transform().position(), Vector3(5, 0, 0));
  auto* holder = copy.GetComponent<Holder>();
  ASSERT_EQ(holder->probes.size(), 1u);
  EXPECT_EQ(&holder->probes[0]->gameObject().transform().root(), &copy.transform())
      << "a reference inside the copy points to the copy";
  EXPECT_EQ(holder->partner.Get(), GameObject::Find("B")->GetComponent<Holder>())
      << "a reference outside the copy is kept";
  EXPECT_THAT(TakeTrace(), ElementsAre("probe.Awake", "probe.OnEnable"))
      << "Awake and OnEnable of the copy run inside the call";
  holder->onPress.Invoke();
  EXPECT_EQ(holder->probes[0]->hits, 1);
  EXPECT_EQ(a->GetComponent<Holder>()->probes[0]->hits, 0);
}

TEST_F(Data, TemplatesAreInertUntilInstantiated) {
  world.engine().assets().AddTemplateText(
      "Props/Crate", R"({"object": {"name": "Crate", "components": [{"type": "Probe"}]}})");
  TakeTrace();
  Ref<GameObject> crate = world.engine().assets().LoadTemplate("Props/Crate");
  ASSERT_TRUE(crate);
  EXPECT_FALSE(crate->activeInHierarchy());
  EXPECT_EQ(FindFirstObjectByType<Probe>(), nullptr);
  EXPECT_TRUE(TakeTrace().empty());
  Instantiate(*crate);
  EXPECT_NE(FindFirstObjectByType<Probe>(), nullptr);
}

TEST_F(Data, MissingResourceGivesEmptyAndALogLine) {
  ScopedLogCapture log;
  EXPECT_FALSE(Resources::Load("Prefabs/Nothing"));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Prefabs/Nothing"));
}

struct Leaf {
  static void Describe(TypeInfo<Leaf>& t) { t.Field("on", &Leaf::on).Field("n", &Leaf::n); }
  bool on = true;
  int n = 1;
};

struct Record {
  static void Describe(TypeInfo<Record>& t) {
    t.Field("Name", &Record::Name).Field("Ratio", &Record::Ratio).Field("Leaves", &Record::Leaves);
  }
  std::string Name = "default";
  float Ratio = 0.1f;
  std::vector<Leaf> Leaves{Leaf{}, Leaf{}};
};

TEST(JsonRecords, WriteIsCompactInDeclaredOrder) {
  EXPECT_EQ(JsonRecord::Write(Record{}),
            R"({"Name":"default","Ratio":0.1,"Leaves":[{"on":true,"n":1},{"on":true,"n":1}]})");
}

TEST(JsonRecords, ReadOverwritesPresentMembersAndArraysReplaceWhole) {
  Record record;
  auto result = JsonRecord::Read(R"({"Ratio": 2, "Leaves": [{"n": 7}]})", record);
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(record.Name, "default");
  EXPECT_FLOAT_EQ(record.Ratio, 2);
  ASSERT_EQ(record.Leaves.size(), 1u);
  EXPECT_EQ(record.Leaves[0].n, 7);
  EXPECT_TRUE(record.Leaves[0].on);
  EXPECT_THAT(result.missing, ElementsAre("Name", "Leaves[0].on"));
}

TEST(JsonRecords, ARecordUsedBeforeItsRegistrationStillGetsItsName) {
  struct Late {
    static void Describe(TypeInfo<Late>& t) { t.Field("x", &Late::x); }
    int x = 0;
  };
  JsonRecord::Write(Late{});
  RegisterType<Late>("Late");
  EXPECT_NE(TypeRegistry::Global().Find("Late"), nullptr);
}

TEST(JsonRecords, MalformedOrMistypedTextIsAnErrorAndChangesNothing) {
  for (const char* text : {"{", "[1,2]", R"({"Ratio": "fast"})", R"({"Leaves": [{"n": 1.5}]})",
                           R"({"Leaves": [{"n": 1e20}]})", ""}) {
    Record record;
    record.Name = "kept";
    auto result = JsonRecord::Read(text, record);
    EXPECT_FALSE(result.ok()) << text;
    EXPECT_EQ(record.Name, "kept") << text;
    EXPECT_EQ(record.Leaves.size(), 2u) << text;
  }
}

} // namespace
