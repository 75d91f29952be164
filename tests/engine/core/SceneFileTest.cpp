/*
 * Writes small JSON scenes and templates into a temporary asset folder, loads them through
 * AssetStore and Scene, and checks what appears in the scene and in the log. Faults inside a file
 * cost only the broken part, while a file that cannot be read at all leaves the current scene
 * alone. Further tests cover the switch of scenes at the end of a frame, templates that include
 * themselves, limits on nesting, and which paths and kinds of file are accepted. AssetStore is
 * global, so its roots are swapped for each test and put back afterwards.
 */
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "CoreFixture.h"
#include "engine/data/AssetStore.h"
#include "engine/data/SceneFile.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

using namespace engine;
using namespace enginetest;
namespace fs = std::filesystem;

namespace {

// Gives each test its own asset folder on top of the resets done by CoreFixture. The base SetUp
// and TearDown have to be called explicitly, because these overrides replace them.
class SceneFileTest : public CoreFixture {
protected:
    fs::path dir;
    void SetUp() override {
        CoreFixture::SetUp();
        // The process id and the test name make the folder unique, so tests running in parallel do
        // not overwrite each other's files.
        dir = fs::temp_directory_path() / ("vantor-scenes-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "templates");
        // The previous roots are kept before they are replaced, so that TearDown can restore them
        // for tests outside this fixture.
        oldRoots = AssetStore::roots();
        AssetStore::setRoots({dir.string()});
    }
    void TearDown() override {
        AssetStore::setRoots(oldRoots);
        CoreFixture::TearDown();
        fs::remove_all(dir);
    }
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the test loads it. The stream creates no folders, so rel must lie in one that already
    // exists.
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    std::vector<std::string> oldRoots;
};

}  // namespace

TEST_F(SceneFileTest, BrokenItemsAreLoggedAndTheRestLoads) {
    // Each fault has a good neighbour: the object with the unknown key still loads, the unknown
    // component type is followed by a valid Recorder, and the number 42 stands where an object
    // record belongs.
    write("scenes/Broken.json", R"({"objects": [
        {"name": "Good", "id": 1, "tag": "Player", "position": [1, 2, 0],
         "components": [{"type": "Recorder", "id": 2, "Label": "good", "Count": 7, "Target": 3}]},
        {"name": "Odd", "id": 3, "bogusKey": 1,
         "components": [{"type": "NoSuchType"},
                        {"type": "Recorder", "Count": "seven", "Label": "odd", "Unknown": 1, "Peer": 999}]},
        42
    ]})");
    Log::Capture log;
    ASSERT_TRUE(scene().loadNow("Broken"));
    SceneObject* good = scene().find("Good");
    ASSERT_NE(good, nullptr);
    auto* gr = good->getComponent<Recorder>();
    ASSERT_NE(gr, nullptr);
    EXPECT_EQ(gr->Count, 7);
    // Target holds id 3, an object that comes later in the file, so ids can only be resolved once
    // the objects exist.
    EXPECT_EQ(gr->Target.get(), scene().find("Odd")) << "forward references resolve";
    EXPECT_EQ(good->tag(), "Player");
    auto* odd = scene().find("Odd")->getComponent<Recorder>();
    ASSERT_NE(odd, nullptr) << "a component with bad fields still loads";
    // "seven" is text where a number is expected, so Count stays at its default of 3.
    EXPECT_EQ(odd->Count, 3) << "a field of the wrong kind keeps its default";
    EXPECT_EQ(odd->Label, "odd") << "good fields beside bad ones load";
    // One needle for each fault in the file. The 999 is a Peer id that no record carries.
    for (const char* needle : {"bogusKey", "NoSuchType", "Count", "Unknown", "999", "expected an object record"})
        EXPECT_TRUE(log.contains(LogLevel::Warning, needle)) << "logged: " << needle;
    EXPECT_TRUE(log.contains("scenes/Broken.json")) << "log lines name the file";
}

TEST_F(SceneFileTest, InvalidJsonAndMissingSceneKeepTheCurrentScene) {
    // This object shows whether a failed load touched the scene: it would be gone if clearing came
    // before reading and parsing.
    scene().createObject("Stay");
    write("scenes/Bad.json", "{ not json");
    Log::Capture log;
    EXPECT_FALSE(scene().loadNow("Bad"));
    EXPECT_FALSE(scene().loadNow("Missing"));
    EXPECT_NE(scene().find("Stay"), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "not valid JSON"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Missing"));
}

TEST_F(SceneFileTest, SceneSwitchAtEndOfFrameKeepsSurvivors) {
    write("scenes/Next.json", R"({"objects": [{"name": "Fresh"}]})");
    SceneObject* keep = scene().createObject("Keeper");
    keep->setSurvivesSceneLoad(true);
    SceneObject* keepChild = scene().createObject("KeeperChild", keep);
    SceneObject* gone = scene().createObject("Gone");
    Ref<SceneObject> rk(keep), rkc(keepChild), rg(gone);
    // Only records the request. The switch happens in the end-of-frame step of the frame() call
    // below.
    scene().requestLoad("Next");
    EXPECT_NE(scene().find("Gone"), nullptr) << "nothing changes before the end of the frame";
    frame();
    EXPECT_TRUE(rk) << "survivor kept";
    EXPECT_TRUE(rkc) << "with its children";
    EXPECT_FALSE(rg) << "the rest is destroyed";
    EXPECT_NE(scene().find("Fresh"), nullptr);
    EXPECT_EQ(scene().name(), "Next");
}

TEST_F(SceneFileTest, TemplateInstancesAndSaveRoundTrip) {
    // Peer names id 5, the component's own id, which gives a reference that must point to the new
    // component in every instance.
    write("templates/Boom.json", R"({"object": {"name": "Boom", "tag": "Bullet",
        "components": [{"type": "Recorder", "id": 5, "Label": "boom", "Peer": 5, "Numbers": [4, 5]}],
        "children": [{"name": "Part"}]}})");
    Ref<Template> t = AssetStore::load<Template>("templates/Boom.json");
    ASSERT_TRUE(t);
    EXPECT_TRUE(Journal::lines().empty()) << "templates never run hooks";
    SceneObject* a = scene().instantiate(*t, Vec3(3, 0, 0), rotationZ(0));
    SceneObject* b = scene().instantiate(*t, Vec3(-3, 0, 0), rotationZ(0));
    auto* ra = a->getComponent<Recorder>();
    EXPECT_EQ(ra->Peer.get(), ra) << "self reference remapped to the instance";
    // The two instances must not share a reference: b's Peer may not lead to the Recorder of a.
    EXPECT_NE(b->getComponent<Recorder>()->Peer.get(), ra);
    EXPECT_NE(a->findChild("Part"), nullptr);
    EXPECT_EQ(a->tag(), "Bullet");

    // Saves the placed instance a and not the template, so its position (3, 0, 0) is written too.
    const Json saved = SceneFile::saveTemplate(*a);
    write("templates/Saved.json", saved.dump());
    Ref<Template> t2 = AssetStore::load<Template>("templates/Saved.json");
    ASSERT_TRUE(t2);
    // No position is passed, so the saved one applies and the x of 3 checked below comes from the
    // file.
    SceneObject* c = scene().instantiate(*t2);
    auto* rc = c->getComponent<Recorder>();
    EXPECT_EQ(rc->Numbers, (std::vector<int>{4, 5})) << "saved fields survive writing and reading";
    EXPECT_EQ(rc->Peer.get(), rc);
    EXPECT_NEAR(c->transform().position().x, 3, 1e-6);
}

TEST_F(SceneFileTest, AssetPathsStayInsideTheAssetFolders) {
    // These are a climb out of the folder, an absolute path, a climb hidden in the middle, a
    // backslash, an empty path, an empty segment and a drive letter.
    for (const char* p : {"../secret.json", "/etc/passwd", "scenes/../../x", "a\\b", "", "scenes//x", "C:/x"})
        EXPECT_FALSE(AssetStore::isSafePath(p)) << p;
    EXPECT_TRUE(AssetStore::isSafePath("scenes/Next.json"));
    Log::Capture log;
    // Reading applies the path check as well and logs the refusal, so callers need not test the
    // path first.
    EXPECT_FALSE(AssetStore::readText("../outside.txt").has_value());
    EXPECT_TRUE(log.contains(LogLevel::Error, "refused"));
}

namespace {

// A component naming a template in a field, like a spawner does.
class TemplateHolder : public Component {
public:
    Ref<Template> Prefab;
    // Describing the field makes it loadable by name. A template path in the JSON then loads that
    // template, which is how a component can lead back to its own file.
    static void describe(TypeBuilder<TemplateHolder>& t) { t.field("Prefab", &TemplateHolder::Prefab); }
};

}  // namespace

TEST_F(SceneFileTest, TemplatesThatIncludeThemselvesAreRefusedWithTheChain) {
    // The type must be registered before a file names it, otherwise the component would be skipped
    // as unknown and the cycle never reached.
    TypeRegistry::instance().add<TemplateHolder>("TemplateHolder");
    // The first entry in files is the one loaded, and chain is the path of includes expected in
    // the log.
    struct Case { const char* name; std::vector<std::pair<std::string, std::string>> files; const char* chain; };
    const Case cases[] = {
        {"a child naming its own file",
         {{"templates/Self.json", R"({"object": {"name": "Self", "children": [{"template": "templates/Self.json"}]}})"}},
         "templates/Self.json -> templates/Self.json"},
        {"a component field naming its own file",
         {{"templates/Spawn.json",
           R"({"object": {"name": "Spawn", "components": [{"type": "TemplateHolder", "Prefab": "templates/Spawn.json"}]}})"}},
         "templates/Spawn.json -> templates/Spawn.json"},
        {"two files naming each other",
         {{"templates/A.json", R"({"object": {"name": "A", "children": [{"template": "templates/B.json"}]}})"},
          {"templates/B.json", R"({"object": {"name": "B", "children": [{"template": "templates/A.json"}]}})"}},
         "templates/A.json -> templates/B.json -> templates/A.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A template that is still cached would be returned without reading its file, and the
        // cycle would not be met.
        AssetStore::clearCache();
        for (const auto& [path, text] : c.files) write(path, text);
        Log::Capture log;
        Ref<Template> t = AssetStore::load<Template>(c.files.front().first);
        EXPECT_TRUE(log.contains(LogLevel::Error, c.chain)) << "expected the cycle logged as " << c.chain;
        // Only the inclusion that closes the loop is dropped. The outer template itself must still
        // load.
        ASSERT_TRUE(t) << "expected the outer file to load without the part that includes itself";
    }
}

TEST_F(SceneFileTest, NestingPastTheLimitIsRefusedAndTheRestLoads) {
    // Children nested 300 deep: the first 256 levels load.
    std::string deep = R"({"name": "Leaf"})";
    // Each round wraps the text in one more object, so the leaf ends up at level 301, well past
    // the limit of 256.
    for (int i = 0; i < 300; ++i) deep = R"({"name": "Level", "children": [)" + deep + "]}";
    write("scenes/Deep.json", R"({"objects": [{"name": "Sibling"}, )" + deep + "]}");
    Log::Capture log;
    ASSERT_TRUE(scene().loadNow("Deep")) << "expected the scene to load";
    EXPECT_TRUE(log.contains(LogLevel::Warning, "nested deeper than 256")) << "expected the cut logged";
    EXPECT_NE(scene().find("Sibling"), nullptr) << "expected the other objects kept";
    int depth = 0;
    // The chain is the last object in the file, hence the last root. The loop counts steps from
    // parent to child, one fewer than the objects: 256 levels give a depth of 255.
    for (SceneObject* o = scene().roots().back(); o && o->childCount() > 0; o = o->child(0)) ++depth;
    EXPECT_EQ(depth, SceneFile::MaxObjectNesting - 1) << "expected the chain cut at the limit";

    // Text nested beyond what any scene needs is refused before parsing.
    write("scenes/Brackets.json", R"({"objects": )" + std::string(100000, '[') + std::string(100000, ']') + "}");
    EXPECT_FALSE(scene().loadNow("Brackets")) << "expected the file refused";
    EXPECT_TRUE(log.contains(LogLevel::Error, "nested deeper than 1024")) << "expected the refusal logged";
}

TEST_F(SceneFileTest, OnlyRegularFilesAreReadAsAssets) {
    fs::create_directories(dir / "templates" / "Folder.json");
    // Opening a pipe for reading normally blocks until a writer appears, and none does here. The
    // kind of file must be checked before it is opened, or the test would hang.
    ASSERT_EQ(::mkfifo((dir / "templates" / "Pipe.json").c_str(), 0600), 0) << "expected a named pipe";
    for (const char* path : {"templates/Folder.json", "templates/Pipe.json"}) {
        SCOPED_TRACE(path);
        Log::Capture log;
        EXPECT_FALSE(AssetStore::readBytes(path)) << "expected nothing read";
        EXPECT_FALSE(AssetStore::load<Template>(path)) << "expected no template";
        EXPECT_TRUE(log.contains(LogLevel::Error, "not a regular file")) << "expected the refusal logged";
    }
}

TEST_F(SceneFileTest, AResetThatKeepsLoadedAssetsStillFreesTheOnesMadeAtRunTime) {
    write("templates/Boom.json", R"({"object": {"name": "Boom"}})");
    Ref<Template> loaded = AssetStore::load<Template>("templates/Boom.json");
    ASSERT_TRUE(loaded);
    // The store takes over ownership and the Ref only observes, so the asset can be freed while
    // the Ref still exists.
    Ref<Template> made(AssetStore::adopt(std::make_unique<Template>()));
    ASSERT_EQ(AssetStore::runtimeAssetCount(), 1);

    // The two kinds of asset part here: the one loaded from a file stays, the adopted one is freed
    // and its Ref turns empty.
    Scene::resetAll(Scene::Assets::KeepLoaded);
    EXPECT_TRUE(loaded) << "a loaded asset stays cached";
    EXPECT_FALSE(made) << "an asset made at run time is freed";
    EXPECT_EQ(AssetStore::runtimeAssetCount(), 0);
    // Changes the file on disk so that a second read would matter. Getting the same pointer back
    // shows that the cached template was used.
    write("templates/Boom.json", R"({"object": {"name": "Changed"}})");
    EXPECT_EQ(AssetStore::load<Template>("templates/Boom.json").get(), loaded.get()) << "not read again";

    Scene::resetAll();
    EXPECT_FALSE(loaded) << "a full reset forgets loaded assets too";
}
