// A run goes in passes, and nothing reaches the output folder before the last
// one succeeds:
//   1. read and shape-check every source;
//   2. make every object, under the instance ID its (file, path ID) will have,
//      so references between files need no second pass and a reference to an
//      object of a later file is already known to the persistent manager;
//   3. fill each object's fields: its own bytes, decoded through its type
//      tree, with the source merged over them, encoded again and read by the
//      class's transfer function;
//   4. write every file into a staging folder beside the output, then move
//      the files into the output folder.
// Objects are made before any is filled so that no read can meet a reference
// to an object that does not exist yet.
//
// Script objects are filled last, over the scripting runtime
// (DataBuilderScripting.h): first the other objects (the MonoManager that
// names the assemblies among them), then the script assets, each bound to its
// class, then the script components, each bound to its script before its type
// tree is taken, so its script's fields are part of the layout and their
// defaults are the values of a fresh instance of the class.

#include "DataBuilder/DataBuilder.h"

#include "DataBuilder/DataBuildChecks.h"
#include "DataBuilder/DataBuildReport.h"
#include "DataBuilder/DataBuilderScripting.h"
#include "DataBuilder/ScriptAssemblyBuild.h"
#include "DataBuilder/SceneViewIDs.h"
#include "DataBuilder/ScriptReferenceCheck.h"
#include "DataBuilder/AnimationClipSource.h"
#include "DataBuilder/AnimatorAssetSource.h"
#include "DataBuilder/MeshSource.h"
#include "DataBuilder/ProceduralPackageSource.h"
#include "DataBuilder/SpriteMeshSource.h"
#include "DataBuilder/StaticBatchSource.h"
#include "DataBuilder/FontSource.h"
#include "DataBuilder/ShaderTintoraSource.h"
#include "DataBuilder/AudioClipSource.h"
#include "Runtime/text/font/Font.h"
#include "DataBuilder/TerrainDataSource.h"
#include "DataBuilder/NavMeshBakeSource.h"
#include "DataBuilder/TextureImageSource.h"
#include "DataBuilder/DataSource.h"
#include "DataBuilder/BitmapFontSource.h"
#include "DataBuilder/SkeletonDataSource.h"
#include "DataBuilder/SpriteBatchSource.h"
#include "DataBuilder/TileMapSource.h"
#include "Runtime/terrain/data/TerrainData.h"
#include "DataBuilder/SpriteAtlasSource.h"
#include "DataBuilder/TypeTreeValueCodec.h"
#include "Runtime/audio/clips/AudioClip.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/core/utilities/WordUtility.h"
#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/animation/avatar/Avatar.h"
#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/animation/controller/AnimatorController.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/scripts/MonoScript.h"
#include "Runtime/navigation/asset/NavMesh.h"
#include "Runtime/network/views/NetworkView.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/objects/serialize/ResourceImage.h"
#include "Runtime/objects/serialize/TransferUtility.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/procedural/archive/SubstanceArchive.h"
#include "Runtime/procedural/material/ProceduralMaterial.h"
#include "Runtime/procedural/texture/ProceduralTexture.h"
#include "Runtime/textures/sprite/Sprite.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/scriptmapper/LegacyShaderNames.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

using nlohmann::json;

namespace
{
// Neither pointer is owned here. source points into the objects vector of the file's
// DataSourceFile, so that vector must not grow or shrink once MakeObjects has run; object is freed
// by DataBuildRun::Cleanup through m_Made.
struct BuiltObject
{
    const DataSourceObject* source;
    Object* object;
};

// Later passes keep pointers to a BuiltFile and to the BuiltObject values in its map. A std::map
// leaves its nodes where they are when others are added, so those pointers hold as long as the
// BuiltFile itself is not moved.
struct BuiltFile
{
    DataSourceFile source;
    /// Path ID -> object, in path-ID order.
    std::map<int, BuiltObject> objects;
};

// Declared ahead because the resolver holds a reference to the run, while the run's methods make
// resolvers.
class DataBuildRun;

/// The built-in resource file of the Data folder, as its source names it.
constexpr const char* kBuiltinResourcesFileName = "velto default resources";

// Turns the source's {"file", "id"} into the instance ID of the object it names.
class SourceReferenceResolver : public TypeTreeValueCodec::ReferenceResolver
{
public:
    // A resolver is bound to the file whose source is being read, because a reference without
    // "file" means an object of that same file. It only borrows the run and the file, so it must
    // not outlive either.
    SourceReferenceResolver(DataBuildRun& run, const BuiltFile& file) : m_Run(run), m_File(file) {}
    bool Resolve(const json& source, const std::string& className, int& instanceID, std::string& error) override;

private:
    DataBuildRun& m_Run;
    const BuiltFile& m_File;
};

// One build from reading to clean-up. The passes hand their results on through m_Files:
// ReadSources fills it, MakeObjects adds the objects, the fill and make passes change those
// objects in place, and WriteFiles and MoveIntoOutput put them on disk. Nothing empties m_Files
// between runs, so an instance serves one Run. The destructor releases what was made, whether the
// run succeeded or stopped halfway.
class DataBuildRun
{
public:
    DataBuildRun(PersistentManager& manager, const std::string& sourceFolder, const std::string& outputFolder)
        : m_Manager(manager), m_SourceFolder(sourceFolder), m_OutputFolder(outputFolder)
    {
        // The staging folder's name is the output folder's with a suffix, so a slash at the end
        // would put it inside the output instead of beside it: "out/" would give
        // "out/.partial-...", "out" gives "out.partial-...". A lone "/" is kept, since stripping
        // it would leave an empty path.
        while (m_OutputFolder.size() > 1 && m_OutputFolder.back() == '/')
            m_OutputFolder.pop_back();
    }
    // Clean-up hangs on the destructor so that each early return of a pass ends in it too.
    ~DataBuildRun() { Cleanup(); }
    // A copy would free the objects in m_Made a second time and remove the same staging folder.
    DataBuildRun(const DataBuildRun&) = delete;
    DataBuildRun& operator=(const DataBuildRun&) = delete;

    // The chain stops at the first pass that returns false, so a later pass may rely on what the
    // earlier ones promise. Scripting starts before any object is made. The passes after
    // FillObjects read other objects' filled fields: sprites need their textures, controllers
    // their clips, static batches their meshes and transforms. CheckObjects comes after the last
    // pass that changes an object's content, so it sees what will be written.
    bool Run()
    {
        return ReadSources() && StartScriptingWhenNeeded() && MakeObjects() && FillObjects() &&
               BakeFonts() && LinkShaderDependencies() && MakeSprites() && MakeClips() && MakeAnimatorAssets() && MakeStaticBatches() && FillProceduralObjects() && GiveSceneViewIDs() && CheckObjects() && WriteFiles() &&
               MoveIntoOutput();
    }

    // The lookup ignores case, so "Level0" finds a file made as "level0". It gives null when no
    // source makes the file. The pointer goes into m_Files and is good only once ReadSources has
    // added the last file, as growth of the vector moves its elements.
    const BuiltFile* FindFile(const std::string& fileName) const
    {
        std::map<std::string, size_t>::const_iterator found = m_FileByName.find(ToLower(fileName));
        return found != m_FileByName.end() ? &m_Files[found->second] : nullptr;
    }
    PersistentManager& Manager() { return m_Manager; }
    /// A path the run gave instance IDs under; its IDs are forgotten at the end.
    void TouchPath(const std::string& path) { m_TouchedPaths.insert(path); }

    // Adds to the caller's list without clearing it. The counts come from the object maps, so an
    // object that an expander added to the source is counted like a written one.
    void ListWritten(std::vector<DataBuilder::WrittenFile>& out) const
    {
        for (const BuiltFile& file : m_Files)
            out.push_back(DataBuilder::WrittenFile{file.source.fileName, file.objects.size()});
    }

private:
    // Reads the folder's sources into m_Files. A bad source does not end the loop: it clears ok
    // and the next one is read, so one run reports the faults of all sources. The built-in
    // resources are added only when every source was good.
    bool ReadSources()
    {
        // A std::set hands the entries out in sorted order, so the files enter m_Files, and are
        // later made and written, in an order that does not depend on how the file system lists
        // them.
        std::set<std::string> entries;
        if (!DirectoryExists(m_SourceFolder) || !ListDirectory(m_SourceFolder, entries))
        {
            ErrorString(FormatString("%s: the source folder cannot be read", m_SourceFolder.c_str()));
            return false;
        }
        bool ok = true;
        for (const std::string& entry : entries)
        {
            // Other files may lie in the folder, such as images the sources name; they are passed
            // over without a word. The extension is compared in lower case, so "level0.JSON" is
            // read too.
            if (ToLower(GetExtension(entry)) != "json")
                continue;
            // A source that is a pipe, a folder or a device is refused by the read, with why.
            if (!ResolvesInsideFolder(entry, m_SourceFolder))
            {
                ErrorString(FormatString("%s: leads out of the source folder through a link", entry.c_str()));
                ok = false;
                continue;
            }
            BuiltFile file;
            // The expanders rewrite file.source while it is still a local, before anything points
            // into its objects vector. What they leave there is what the later passes walk, so
            // none of these calls can move behind MakeObjects.
            if (!ReadDataSourceFile(entry, file.source) || !ExpandSpriteBatches(file.source) ||
                !ExpandTileMaps(file.source) || !ExpandSpriteAtlases(file.source) || !ExpandBitmapFonts(file.source) ||
                !ExpandSkeletonData(file.source))
            {
                ok = false;
                continue;
            }
            const std::string key = ToLower(file.source.fileName);
            // Two sources may have different names and still make one output file, or names that
            // differ only in case, such as "Level0" and "level0". Either pair would share instance
            // IDs and overwrite each other in the output, so the second one is refused and the
            // message names the first.
            if (std::map<std::string, size_t>::const_iterator clash = m_FileByName.find(key); clash != m_FileByName.end())
            {
                ErrorString(FormatString("%s: makes \"%s\", as %s does already", entry.c_str(),
                                         file.source.fileName.c_str(), m_Files[clash->second].source.sourcePath.c_str()));
                ok = false;
                continue;
            }
            // The index is taken before the push, when size() is still the place the new file will
            // get: with two files held it is 2. An index is stored rather than a pointer because
            // later pushes may move the files.
            m_FileByName[key] = m_Files.size();
            m_Files.push_back(std::move(file));
        }
        // Only reported when nothing else went wrong. If each source failed to read, m_Files is
        // empty as well, but the faults were already named and this message would mislead.
        if (ok && m_Files.empty())
        {
            ErrorString(FormatString("%s: no source files (*.json) to build", m_SourceFolder.c_str()));
            return false;
        }
        return ok && AddPlayerBuiltinResources();
    }

    /// The player needs its built-in resources (the error shader above all)
    /// in every Data folder: sources that do not make them get the player's
    /// own, when the engine running the builder has the shader class. Sources
    /// without script objects get no scripting runtime, so they get the
    /// player's resources without the script objects (the GUI skin), which
    /// only scripts' OnGUI reads.
    bool AddPlayerBuiltinResources()
    {
        // A source that makes this file itself wins, and the player's own copy is then not read at
        // all.
        if (m_FileByName.count(ToLower(std::string(kBuiltinResourcesFileName))) != 0)
            return true;
        const ClassTypeInfo* shaderClass = Object::FindClassTypeInfo(ClassID(Shader));
        // Without the class, or with no factory to make it, the shaders in the resource file could
        // not be built and MakeObjects would fail the run. The build goes on without the file
        // instead.
        if (shaderClass == nullptr || shaderClass->factory == nullptr)
            return true;
        BuiltFile file;
        if (!ReadDataSourceFile(VELTO_PLAYER_BUILTIN_RESOURCES, file.source))
            return false;
        // Looks only at the files read from the source folder, as the resource file is not in
        // m_Files yet. Its own script objects therefore cannot be the reason to keep them.
        const bool sourcesHaveScripts = std::any_of(m_Files.begin(), m_Files.end(), [](const BuiltFile& built) {
            return std::any_of(built.source.objects.begin(), built.source.objects.end(),
                               [](const DataSourceObject& object) { return IsScriptClass(object.className); });
        });
        if (!sourcesHaveScripts)
        {
            std::vector<DataSourceObject>& objects = file.source.objects;
            // Must happen before MakeObjects, which takes pointers into this vector. If the script
            // objects stayed, StartScriptingWhenNeeded would find them and start the runtime for
            // sources that have no scripts.
            objects.erase(std::remove_if(objects.begin(), objects.end(),
                                         [](const DataSourceObject& object) { return IsScriptClass(object.className); }),
                          objects.end());
        }
        m_FileByName[ToLower(file.source.fileName)] = m_Files.size();
        m_Files.push_back(std::move(file));
        return true;
    }

    // Makes each object of each file before any is filled and notes it under its path ID. An
    // object that cannot be made is reported and left out of the map; the loop goes on to find
    // further faults, and the false result keeps later passes from meeting the gap.
    bool MakeObjects()
    {
        bool ok = true;
        for (BuiltFile& file : m_Files)
        {
            for (const DataSourceObject& source : file.source.objects)
            {
                Object* object = MakeObject(file, source);
                if (object == nullptr)
                {
                    ok = false;
                    continue;
                }
                // The address of the vector's own element is stored, not of a copy. The loop
                // variable is a reference for that reason; a loop by value would leave source
                // pointing at a dead local.
                file.objects[source.localID] = BuiltObject{&source, object};
            }
        }
        return ok;
    }

    // Makes one object with its class's default fields and gives it to m_Made. Null means the
    // fault was already reported. The source's fields are not looked at here, as they may
    // reference objects that are not made yet.
    Object* MakeObject(const BuiltFile& file, const DataSourceObject& source)
    {
        const int classID = Object::GetClassIDByName(source.className);
        // A name the engine does not know gives -1, which must not reach FindClassTypeInfo. Both
        // an unknown name and an ID without type info end in the same message.
        const ClassTypeInfo* info = classID != -1 ? Object::FindClassTypeInfo(classID) : nullptr;
        if (info == nullptr)
        {
            ReportObject(file, source, "unknown class");
            return nullptr;
        }
        if (info->isAbstract || info->factory == nullptr)
        {
            ReportObject(file, source,
                         info->isAbstract ? "the class is abstract" : "the class has no C++ type in this engine yet");
            return nullptr;
        }
        // The ID comes from the file name and path ID the object will be written under. The
        // manager then knows the pair, so a reference to the object can be written as that file
        // and that path ID.
        const int instanceID = m_Manager.GetInstanceIDFromPathAndFileID(file.source.fileName, source.localID);
        TouchPath(file.source.fileName);
        // A scripting manager made as data puts itself in the manager slot:
        // the running manager (or none) keeps it.
        GameManager* runningScriptingManager = GetManagerFromSlot(kMonoManagerSlot);
        Object* object = Object::CreateByClassID(classID, instanceID);
        SetManagerInSlot(kMonoManagerSlot, runningScriptingManager);
        if (object == nullptr)
        {
            ReportObject(file, source, "the object could not be made");
            return nullptr;
        }
        // Handed over before Reset, so from here on Cleanup frees the object whatever becomes of
        // the run.
        m_Made.push_back(object);
        // Reset sets the defaults that FillObject later takes as the base under the source's
        // fields. A field the source leaves out keeps the value it gets here.
        object->Reset();
        return object;
    }

    // The order in which FillObjects goes through the objects. Each stage needs the one before:
    // scripts look for their class in the assemblies, and a component's layout comes from its
    // script.
    enum FillStage
    {
        kFillPlainObjects,
        kFillScripts,
        kFillScriptComponents,
    };

    // The stage is told from the C++ type of the object, so it works only on a live object.
    // Cleanup uses the same split to free script objects before the others.
    static FillStage StageOf(const Object& object)
    {
        if (dynamic_cast<const MonoScript*>(&object) != nullptr)
            return kFillScripts;
        if (dynamic_cast<const MonoBehaviour*>(&object) != nullptr)
            return kFillScriptComponents;
        return kFillPlainObjects;
    }

    /// Each scene's network views a scene ID of their own (SceneViewIDs.h).
    bool GiveSceneViewIDs()
    {
        for (const BuiltFile& file : m_Files)
        {
            // Files that are not scenes are passed over, so network views in shared assets or
            // resource files get no scene ID here.
            if (!IsSceneFileName(file.source.fileName.c_str()))
                continue;
            // The views are gathered in path-ID order, because the object map is sorted by path
            // ID. The source goes along with each view so that its object in the file can be found
            // again. The call below is written with :: since the member of the same name would
            // hide the free function.
            std::vector<std::pair<NetworkView*, const DataSourceObject*>> views;
            for (const std::pair<const int, BuiltObject>& entry : file.objects)
                if (NetworkView* view = dynamic_cast<NetworkView*>(entry.second.object))
                    views.emplace_back(view, entry.second.source);
            ::GiveSceneViewIDs(file.source, views);
        }
        return true;
    }

    /// What the player would refuse or trip over, found before anything is written (DataBuildChecks.h).
    bool CheckObjects()
    {
        // The checks get one flat list over all files, so they can compare objects across files.
        // The list holds pointers into m_Files and lives only for this call.
        std::vector<const DataSourceFile*> files;
        std::vector<BuiltSourceObject> objects;
        for (const BuiltFile& file : m_Files)
        {
            files.push_back(&file.source);
            for (const std::pair<const int, BuiltObject>& entry : file.objects)
                objects.push_back(BuiltSourceObject{entry.second.object, &file.source, entry.second.source});
        }
        return CheckBuiltObjects(files, objects);
    }

    // Three walks over the same files, one for each stage. A stage that fails ends the filling, as
    // the next one would only report faults that follow from the first.
    bool FillObjects()
    {
        return FillStageObjects(kFillPlainObjects) && FillStageObjects(kFillScripts) &&
               FillStageObjects(kFillScriptComponents);
    }

    // Fills the objects of one stage, file by file and in path-ID order. Objects of other stages
    // are skipped, so over the three calls each object is filled once. MakeStaticBatch later fills
    // some of them again.
    bool FillStageObjects(FillStage stage)
    {
        // Every component is bound before any is filled: a script field that
        // references another script component reads it through its instance.
        if (stage == kFillScriptComponents && !BindScriptComponents())
            return false;
        bool ok = true;
        for (const BuiltFile& file : m_Files)
        {
            // The pair is spelled with a const int key, as the map stores it. With a plain int the
            // compiler would convert each entry into a temporary, and the &built that FillFont and
            // FillShaderText keep would point at that temporary after it is gone.
            for (const std::pair<const int, BuiltObject>& entry : file.objects)
            {
                if (StageOf(*entry.second.object) != stage)
                    continue;
                const bool filled = FillObject(file, entry.second);
                // A script is tied to its class from the fields just read, so this cannot come
                // before FillObject. BindScriptComponent asks the script for that class in the
                // next stage.
                if (filled && stage == kFillScripts)
                    static_cast<MonoScript*>(entry.second.object)->RebuildFromAwake();
                // The fill has already run when ok is looked at. Written as ok && FillObject(...),
                // the first fault would keep the rest of the objects from being tried and
                // reported.
                ok = filled && ok;
            }
        }
        return ok;
    }

    // Works on the class name alone, because it is asked before any object exists. An unknown name
    // counts as no script class; MakeObject reports it later with its line.
    static bool IsScriptClass(const std::string& className)
    {
        const int classID = Object::GetClassIDByName(className);
        return classID != -1 &&
               (IsDerivedFrom(classID, ClassID(MonoScript)) || IsDerivedFrom(classID, ClassID(MonoBehaviour)));
    }

    // Decides from the sources whether the run needs the scripting runtime and with which
    // assemblies. It reads the raw JSON of the MonoManager, since the assemblies must be loaded
    // before MakeObjects and the manager's own fields are read only in FillObjects. With no script
    // object in any file, m_Scripting stays null and the run goes on without it.
    bool StartScriptingWhenNeeded()
    {
        bool needed = false;
        std::vector<std::string> assemblyNames;
        bool namesGiven = false;
        for (const BuiltFile& file : m_Files)
        {
            for (const DataSourceObject& source : file.source.objects)
            {
                needed = needed || IsScriptClass(source.className);
                // Only the first MonoManager that gives the field decides. One without
                // m_AssemblyNames does not count, so a later one may still name the assemblies.
                if (source.className != "MonoManager" || namesGiven)
                    continue;
                const json::const_iterator names = source.fields.find("m_AssemblyNames");
                if (names == source.fields.end())
                    continue;
                // Checked here because get<std::string>() throws on a value that is no string. The
                // type check of the ordinary fill comes too late to prevent that.
                if (!names->is_array() ||
                    !std::all_of(names->begin(), names->end(), [](const json& name) { return name.is_string(); }))
                {
                    ReportObject(file, source, "m_AssemblyNames must be an array of strings");
                    return false;
                }
                for (const json& name : *names)
                    assemblyNames.push_back(name.get<std::string>());
                namesGiven = true;
                // Checked even when no script object has been met so far, as the answer to that
                // may come from a later file.
                if (!CheckAssemblyNameList(file.source, source, assemblyNames))
                    return false;
            }
        }
        if (!needed)
            return true;
        // Stored in the member before Begin, so Cleanup resets it also when Begin fails. A null
        // list tells Begin that no source named assemblies, which is not the same as a source
        // giving an empty list.
        m_Scripting = std::make_unique<DataBuilderScripting>();
        return m_Scripting->Begin(m_OutputFolder, namesGiven ? &assemblyNames : nullptr);
    }

    // Binds each script component of each file and reports every failure. It runs between the
    // script stage and the filling of components, when the scripts already hold their class.
    bool BindScriptComponents()
    {
        bool ok = true;
        for (const BuiltFile& file : m_Files)
        {
            for (const std::pair<const int, BuiltObject>& entry : file.objects)
            {
                if (StageOf(*entry.second.object) == kFillScriptComponents)
                    ok = BindScriptComponent(file, entry.second) && ok;
            }
        }
        return ok;
    }

    // A script component's layout depends on its script's class: bind the
    // script the source names before the component's type tree is taken.
    bool BindScriptComponent(const BuiltFile& file, const BuiltObject& built)
    {
        // The cast is sound because BindScriptComponents passes on only objects that StageOf found
        // to be a MonoBehaviour.
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*built.object);
        // A component without a script, or with a null one, is allowed. It is left unbound, and
        // FillObject then works with the layout the unbound object has.
        const json::const_iterator script = built.source->fields.find("m_Script");
        if (script == built.source->fields.end() || script->is_null())
            return true;
        SourceReferenceResolver resolver(*this, file);
        int instanceID = 0;
        std::string error;
        // Only the reference is resolved here, against the class MonoScript. FillObject resolves
        // the same field again when it merges the source, so both have to agree on what m_Script
        // means.
        if (!resolver.Resolve(*script, "MonoScript", instanceID, error))
        {
            ReportObject(file, *built.source, "m_Script: " + error, "m_Script");
            return false;
        }
        PPtr<MonoScript> scriptReference;
        scriptReference.SetInstanceID(instanceID);
        behaviour.SetScript(scriptReference);
        MonoScript* resolved = behaviour.GetScriptObject();
        // The two failures are told apart to give the better message: first a script whose class
        // no loaded assembly holds, then a class that is there but of which no instance came
        // about. Without an instance the script's fields would be missing from the type tree.
        if (resolved != nullptr && resolved->GetClass() == nullptr)
        {
            ReportObject(file, *built.source,
                         FormatString("the class \"%s\" of its script is not in the loaded assemblies",
                                      resolved->GetScriptFullClassName().c_str()),
                         "m_Script");
            return false;
        }
        if (!behaviour.HasInstance())
        {
            ReportObject(file, *built.source, "no instance of its script's class could be made");
            return false;
        }
        // The kit's renderer reads a skeleton data entry only from its data asset class.
        if (!built.source->skeletonData.is_null() && behaviour.GetScriptClassName() != kSkeletonDataAssetClass)
        {
            ReportObject(file, *built.source,
                         FormatString("\"skeletonData\" is only for the skeleton data asset (%s); the script is \"%s\"",
                                      kSkeletonDataAssetClass, behaviour.GetScriptClassName().c_str()),
                         "m_Script");
            return false;
        }
        return true;
    }

    // Brings one object from its present fields to those its source gives: write the object,
    // decode the bytes by its type tree, merge the source over the result, encode it and read it
    // back into the object. Sections such as "mesh" or "image" then add their data. The base is
    // whatever the object holds now, so filling it a second time, as MakeStaticBatch does, keeps
    // the earlier values of fields the source does not give.
    bool FillObject(const BuiltFile& file, const BuiltObject& built)
    {
        Object& object = *built.object;
        TypeTree tree;
        // Taken from this object and not once for its class, because two components of one class
        // may have scripts with different fields. For those the binding must be done by now.
        GenerateTypeTree(object, tree);
        // A script component's fields are its script class's: name it in the codec's messages.
        if (const std::string scriptClass = ScriptClassOf(object); !scriptClass.empty())
            tree.m_Type = scriptClass.c_str();

        // The class's defaults must come back byte for byte, or the codec and
        // the transfer function disagree on the layout and nothing built over
        // it could be trusted.
        dynamic_array<UInt8> defaults;
        WriteObjectToBuffer(object, defaults);
        json base;
        std::string error;
        // The exact form is used here and the plain Decode further down. The object has not been
        // touched by the source yet, so a mismatch at this point is a fault between the class and
        // its type tree, not one of the data.
        if (!TypeTreeValueCodec::DecodeExactly(tree, defaults, base, error))
        {
            ReportObject(file, *built.source,
                         "the layout of the class does not describe what it writes" +
                             (error.empty() ? std::string() : ": " + error));
            return false;
        }

        // A baked NavMesh's tile set and terrains join its fields.
        json fields = built.source->fields;
        // The baked fields are added to a copy of the source's fields, so the source keeps what
        // was read and a second fill would bake onto the same start. They then go through the same
        // merge and range checks as fields written by hand.
        if (!built.source->navmesh.is_null())
        {
            if (object.GetClassID() != ClassID(NavMesh))
            {
                ReportObject(file, *built.source, "\"navmesh\" is only for a NavMesh", "", &object);
                return false;
            }
            // A source may give "navmesh" and no fields at all. The bake adds members, so it gets
            // an empty object to add them to instead of null.
            if (fields.is_null())
                fields = json::object();
            if (!BakeNavMeshFields(built.source->navmesh, file.source.sourcePath, fields, error))
            {
                ReportObject(file, *built.source, error, "", &object);
                return false;
            }
        }

        SourceReferenceResolver resolver(*this, file);
        json merged;
        dynamic_array<UInt8> bytes;
        std::string field;
        // Merge turns references into instance IDs through the resolver and names the field it
        // failed on, which gives the report its line. When Merge succeeds and Encode fails, there
        // may be no such field, and an empty one places the message at the object's line.
        if (!TypeTreeValueCodec::Merge(tree, base, fields, resolver, merged, error, &field) ||
            !TypeTreeValueCodec::Encode(tree, merged, bytes, error))
        {
            ReportObject(file, *built.source, error, field, &object);
            return false;
        }
        // The ranges are checked on the merged values before the object reads them, so an object
        // never takes in a value that is refused here. The merged tree also holds the defaults, so
        // the checks see complete fields.
        if (CheckFieldRanges(object.GetClassID(), merged, field, error); !error.empty())
        {
            ReportObject(file, *built.source, error, field, &object);
            return false;
        }
        // From here on the object holds the source's values. The sections below have to come after
        // this, since reading the buffer would overwrite what they put into the object.
        ReadObjectFromBuffer(object, bytes);
        // Some faults show only in what the object made of its fields, so this check compares the
        // object with the merged values after the read.
        if (error = CheckReadFields(object, merged); !error.empty())
        {
            ReportObject(file, *built.source, error, "image data", &object);
            return false;
        }
        // Each section is optional, and a null or empty one is skipped. The fill method for it
        // checks that the object has the class the section belongs to and reports its own faults,
        // so nothing is added to the message here.
        if (!built.source->image.is_null() && !FillImage(file, built))
            return false;
        if (!built.source->tintora.empty() && !FillShaderText(file, built))
            return false;
        if (!built.source->mesh.is_null() && !FillMesh(file, built))
            return false;
        if (!built.source->package.is_null() && !FillPackage(file, built))
            return false;
        if (!built.source->audio.is_null() && !FillAudio(file, built))
            return false;
        if (!built.source->font.is_null() && !FillFont(file, built))
            return false;
        if (!built.source->terrain.is_null() && !FillTerrain(file, built))
            return false;

        // What the class writes now must still fit its layout; strings of other
        // lengths than the defaults' would show a misplaced alignment here.
        dynamic_array<UInt8> written;
        WriteObjectToBuffer(object, written);
        json rewritten;
        // Decodes the final state only to see whether it succeeds; the result is dropped. The test
        // at the start ran over default values, where strings and arrays are often empty, so a
        // padding mistake behind them may show up only now.
        if (!TypeTreeValueCodec::Decode(tree, written, rewritten, error))
        {
            ReportObject(file, *built.source, "the class's fields no longer fit its layout after reading: " + error);
            return false;
        }
        return true;
    }

    /// The heightmap of a terrain asset whose source names its samples' file.
    bool FillTerrain(const BuiltFile& file, const BuiltObject& built)
    {
        Object& object = *built.object;
        // The class ID is compared before the static_cast, which checks nothing at run time.
        // Without this test a "terrain" entry on another class would write through a pointer of
        // the wrong type. The other section fills guard their casts in the same way.
        if (object.GetClassID() != ClassID(TerrainData))
        {
            ReportObject(file, *built.source, "\"terrain\" is only for a TerrainData", "", &object);
            return false;
        }
        std::string error;
        // The folder of the source file is passed on, so a file name in the section is looked up
        // beside the source and not in the working directory of the process.
        if (!FillTerrainDataFromSource(static_cast<TerrainData&>(object), built.source->terrain,
                                       GetDirectoryPart(file.source.sourcePath), error))
        {
            ReportObject(file, *built.source, error, "", &object);
            return false;
        }
        return true;
    }

    /// The bytes of an audio clip whose source names its sound file; the kit must decode it.
    bool FillAudio(const BuiltFile& file, const BuiltObject& built)
    {
        Object& object = *built.object;
        // An exact comparison: a class derived from AudioClip would be refused as well.
        if (object.GetClassID() != ClassID(AudioClip))
        {
            ReportObject(file, *built.source, "\"audio\" is only for an AudioClip", "", &object);
            return false;
        }
        std::string error;
        if (!FillAudioClipFromSource(static_cast<AudioClip&>(object), built.source->audio,
                                     GetDirectoryPart(file.source.sourcePath), error))
        {
            ReportObject(file, *built.source, error, "", &object);
            return false;
        }
        return true;
    }

    /// The pixels of a texture whose source names PNG files, over the fields just read.
    bool FillImage(const BuiltFile& file, const BuiltObject& built)
    {
        Object& object = *built.object;
        // Derived classes are let through here, unlike in the other sections, so that a Cubemap
        // can take its faces from image files by the same way.
        if (!IsDerivedFrom(object.GetClassID(), ClassID(Texture2D)))
        {
            ReportObject(file, *built.source, "\"image\" is only for a Texture2D or a Cubemap", "", &object);
            return false;
        }
        std::string error;
        if (!FillTextureFromImageSource(static_cast<Texture2D&>(object), built.source->image,
                                        GetDirectoryPart(file.source.sourcePath), error))
        {
            ReportObject(file, *built.source, error, "", &object);
            return false;
        }
        return true;
    }

    /// The bytes of a font whose source names a Debian font file.
    bool FillFont(const BuiltFile& file, const BuiltObject& built)
    {
        Object& object = *built.object;
        if (object.GetClassID() != ClassID(Font))
        {
            ReportObject(file, *built.source, "\"font\" is only for a Font", "", &object);
            return false;
        }
        std::string error;
        // No folder is passed along, since the font is not looked up beside the source.
        if (!FillFontFromSource(static_cast<Font&>(object), built.source->font, error))
        {
            ReportObject(file, *built.source, error, "", &object);
            return false;
        }
        // The font is put on a list instead of being baked at once, because the texture it draws
        // into may be filled after it, and that fill would undo the drawing. The pointers stay
        // good: m_Files no longer grows and built is a value inside the file's map.
        if (FontSourceBakes(built.source->font))
            m_FontBakes.push_back({&file, &built});
        return true;
    }

    /// The static fonts, drawn into their textures once every object is filled.
    bool BakeFonts()
    {
        bool ok = true;
        // Each listed font is tried, so one that fails does not hide the faults of the next. The
        // cast needs no check, as FillFont put only fonts on the list.
        for (const auto& [file, built] : m_FontBakes)
        {
            std::string error;
            if (!BakeFontFromSource(static_cast<Font&>(*built->object), built->source->font, error))
            {
                ReportObject(*file, *built->source, error, "", built->object);
                ok = false;
            }
        }
        return ok;
    }

    /// The text of a shader whose source names a Tintora file; it must parse.
    bool FillShaderText(const BuiltFile& file, const BuiltObject& built)
    {
        Object& object = *built.object;
        if (object.GetClassID() != ClassID(Shader))
        {
            ReportObject(file, *built.source, "\"tintora\" is only for a Shader", "", &object);
            return false;
        }
        std::string error;
        ShaderTextNames names;
        // A kits/-rooted path names a kit's shader in the source tree, so a
        // Data folder uses it without a copy of its own.
        const std::string& path = built.source->tintora;
        // Only a prefix counts: "kits/ui/Glow" is looked up under the source root, "ui/kits/Glow"
        // and "mykits/Glow" beside the source. A path shorter than five characters is compared as
        // far as it goes and so never matches.
        const bool kitShader = path.compare(0, 5, "kits/") == 0;
        if (!FillShaderFromTintoraSource(static_cast<Shader&>(object), path,
                                         kitShader ? std::string(VELTO_SOURCE_ROOT)
                                                   : GetDirectoryPart(file.source.sourcePath),
                                         error, &names))
        {
            ReportObject(file, *built.source, error, "", &object);
            return false;
        }
        // The names are kept for LinkShaderDependencies, which can match them only when the text
        // of each shader has been read. They are moved out of the local, which is not used again.
        m_ShaderTexts.push_back({&file, &built, std::move(names)});
        return true;
    }

    /// A baked shader finds the shaders its text names only among its
    /// dependencies: each shader of a Tintora file gets every shader of this
    /// build its text names (after those its fields gave). An old name is
    /// looked for under its current one, as the player does. A name the
    /// build lacks is a warning: the player goes on without it.
    bool LinkShaderDependencies()
    {
        // Filled completely before the first shader is linked, so a shader may name one that comes
        // later in the build. emplace keeps the entry that is there, so of two shaders with one
        // name the first filled is found.
        std::map<std::string, Shader*> byName;
        for (const BuiltShaderText& text : m_ShaderTexts)
            byName.emplace(text.names.name, static_cast<Shader*>(text.object->object));
        for (const BuiltShaderText& text : m_ShaderTexts)
        {
            Shader& shader = *static_cast<Shader*>(text.object->object);
            // A reference to the shader's own list, so push_back below changes the object that
            // will be written. The dependencies its fields gave stay in front.
            std::vector<PPtr<Shader>>& dependencies = shader.GetDependencies();
            for (const std::string& name : text.names.references)
            {
                std::map<std::string, Shader*>::const_iterator found = byName.find(name);
                // The name as written is tried first. Only when no shader of the build has it is
                // the table of old names asked, so a shader that still carries an old name is
                // found under that name.
                if (found == byName.end())
                {
                    if (const char* current = Tintora::FindLegacyShaderName(name))
                        found = byName.find(current);
                }
                if (found == byName.end())
                {
                    WarningString(FormatString("%s: %s: shader '%s' names shader '%s', which this build does not hold",
                                               text.file->source.sourcePath.c_str(),
                                               text.object->source->tintora.c_str(), text.names.name.c_str(),
                                               name.c_str()));
                    continue;
                }
                const PPtr<Shader> reference(found->second);
                // A shader that names itself gets no entry, and neither does one already in the
                // list. Two names for one shader, the old and the current, thus lead to a single
                // dependency.
                if (found->second != &shader &&
                    std::find(dependencies.begin(), dependencies.end(), reference) == dependencies.end())
                    dependencies.push_back(reference);
            }
        }
        return true;
    }

    /// The geometry of a mesh whose source gives it, over the fields just read.
    bool FillMesh(const BuiltFile& file, const BuiltObject& built)
    {
        Object& object = *built.object;
        // The geometry goes over the fields just read. FillObject writes the mesh once more
        // afterwards and so also checks the filled geometry against the layout.
        if (object.GetClassID() != ClassID(Mesh))
        {
            ReportObject(file, *built.source, "\"mesh\" is only for a Mesh", "", &object);
            return false;
        }
        std::string error;
        if (!FillMeshFromSource(static_cast<Mesh&>(object), built.source->mesh, error))
        {
            ReportObject(file, *built.source, error, "", &object);
            return false;
        }
        return true;
    }

    /// The object the reference under key of an entry names (a className of
    /// this build, or the built-in resources); false, reported, when it is
    /// absent or names something else.
    bool ResolveEntryReference(const BuiltFile& file, const BuiltObject& built, const json& section,
                               const char* entry, const char* key, const char* className, int& instanceID)
    {
        // Both faults are reported here, at the line of the object, so callers just return false.
        // instanceID is meant to be read only after a true result.
        const json::const_iterator reference = section.find(key);
        if (reference == section.end())
        {
            ReportObject(file, *built.source, FormatString("\"%s\" needs its \"%s\"", entry, key), "", built.object);
            return false;
        }
        SourceReferenceResolver resolver(*this, file);
        std::string error;
        if (!resolver.Resolve(*reference, className, instanceID, error))
        {
            ReportObject(file, *built.source, FormatString("\"%s\": %s: ", entry, key) + error, "", built.object);
            return false;
        }
        return true;
    }

    /// Sprites whose source has a "sprite" entry, once every texture holds
    /// its pixels, whatever the order of the objects.
    bool MakeSprites()
    {
        // ok is joined after the call, so each sprite is tried and reported even when an earlier
        // one failed.
        bool ok = true;
        for (const BuiltFile& file : m_Files)
        {
            for (const std::pair<const int, BuiltObject>& entry : file.objects)
            {
                if (!entry.second.source->sprite.is_null())
                    ok = MakeSprite(file, entry.second) && ok;
            }
        }
        return ok;
    }

    bool MakeSprite(const BuiltFile& file, const BuiltObject& built)
    {
        // The cast doubles as the class test: on an object that is no Sprite it gives null, and
        // the entry is refused.
        Sprite* sprite = dynamic_cast<Sprite*>(built.object);
        if (sprite == nullptr)
        {
            ReportObject(file, *built.source, "\"sprite\" is only for a Sprite", "", built.object);
            return false;
        }
        const json& section = built.source->sprite;
        int instanceID = 0;
        if (!ResolveEntryReference(file, built, section, "sprite", "texture", "Texture2D", instanceID))
            return false;
        std::string error;
        // The resolver lets classes derived from Texture2D through, and for a built-in resource it
        // checks no class at all. The object is therefore looked up and tested here, and the
        // dimension test refuses a texture that is derived from Texture2D but is not flat.
        Texture2D* texture = dynamic_cast<Texture2D*>(Object::FindObjectByInstanceID(instanceID));
        if (texture == nullptr || texture->GetDimension() != kTextureDimension2D)
        {
            ReportObject(file, *built.source, "\"sprite\": texture: not a Texture2D of this build", "", sprite);
            return false;
        }
        if (!FillSpriteFromMeshSource(*sprite, *texture, section, error))
        {
            ReportObject(file, *built.source, error, "", sprite);
            return false;
        }
        return true;
    }

    /// Clips whose source has a "clip" entry, once every object they may
    /// reference (scripts, sprites) exists.
    bool MakeClips()
    {
        bool ok = true;
        for (const BuiltFile& file : m_Files)
        {
            for (const std::pair<const int, BuiltObject>& entry : file.objects)
            {
                if (!entry.second.source->clip.is_null())
                    ok = MakeClip(file, entry.second) && ok;
            }
        }
        return ok;
    }

    bool MakeClip(const BuiltFile& file, const BuiltObject& built)
    {
        AnimationClip* clip = dynamic_cast<AnimationClip*>(built.object);
        if (clip == nullptr)
        {
            ReportObject(file, *built.source, "\"clip\" is only for an AnimationClip", "", built.object);
            return false;
        }
        SourceReferenceResolver resolver(*this, file);
        // Wraps the run's resolver in the function type the clip code takes, so that code need not
        // know the run. The lambda holds the resolver by reference and must not be kept beyond the
        // call below.
        const ClipReferenceResolver resolve = [&resolver](const json& reference, const char* className,
                                                          int& instanceID, std::string& error) {
            return resolver.Resolve(reference, className, instanceID, error);
        };
        std::string error;
        // Runs after MakeSprites, so a sprite a clip refers to is complete by now, whatever file
        // it is in.
        if (!FillAnimationClipFromSource(*clip, built.source->clip, resolve, error))
        {
            ReportObject(file, *built.source, error, "", clip);
            return false;
        }
        return true;
    }

    /// Avatars over their characters' transforms and controllers over
    /// their clips, once both are filled.
    bool MakeAnimatorAssets()
    {
        bool ok = true;
        for (const BuiltFile& file : m_Files)
            for (const std::pair<const int, BuiltObject>& entry : file.objects)
            {
                const DataSourceObject& source = *entry.second.source;
                // Both entries are handled in one walk, since an object without either has nothing
                // to do here.
                if (source.avatar.is_null() && source.controller.is_null())
                    continue;
                SourceReferenceResolver resolver(*this, file);
                const AnimatorReferenceResolver resolve = [&resolver](const json& reference, const char* className,
                                                                      int& instanceID, std::string& error) {
                    return resolver.Resolve(reference, className, instanceID, error);
                };
                std::string error;
                // Whether the class is wrong or the fill fails, the reason ends up in error and is
                // reported at one place below. The class test comes first in each && so that a
                // null pointer is never dereferenced.
                bool made = true;
                if (!source.avatar.is_null())
                {
                    Avatar* avatar = dynamic_cast<Avatar*>(entry.second.object);
                    if (avatar == nullptr)
                        error = "\"avatar\" is only for an Avatar";
                    made = avatar != nullptr && FillAvatarFromSource(*avatar, source.avatar, resolve, error);
                }
                else
                {
                    AnimatorController* controller = dynamic_cast<AnimatorController*>(entry.second.object);
                    if (controller == nullptr)
                        error = "\"controller\" is only for an AnimatorController";
                    made = controller != nullptr &&
                           FillAnimatorControllerFromSource(*controller, source.controller, resolve, error);
                }
                if (!made)
                {
                    ReportObject(file, source, error, "", entry.second.object);
                    ok = false;
                }
            }
        return ok;
    }

    /// Meshes whose source has a "staticBatch" entry, once every mesh and
    /// transform is filled; the renderers and filters they take in are
    /// filled again with what they then draw.
    bool MakeStaticBatches()
    {
        // Two walks: the first refuses "static" on anything but a GameObject, and only when all
        // marks are good does the second combine meshes. Combining changes filters and renderers
        // in other files, so it does not start on sources already known to be wrong.
        bool ok = true;
        for (BuiltFile& file : m_Files)
            for (const std::pair<const int, BuiltObject>& entry : file.objects)
                if (entry.second.source->isStatic && entry.second.source->className != "GameObject")
                {
                    ReportObject(file, *entry.second.source, "\"static\" is only for a GameObject", "",
                                 entry.second.object);
                    ok = false;
                }
        if (!ok)
            return false;
        for (BuiltFile& file : m_Files)
            for (const std::pair<const int, BuiltObject>& entry : file.objects)
                if (!entry.second.source->staticBatch.is_null())
                    ok = MakeStaticBatch(file, entry.second) && ok;
        return ok;
    }

    /// A built object by its instance ID, with its file; false when the run did not make it.
    bool FindBuilt(int instanceID, BuiltFile*& file, const BuiltObject*& built)
    {
        // A plain search over all objects, as nothing maps instance IDs back to files. The
        // pointers it returns go into m_Files and stay good for the rest of the run. The ID of a
        // built-in resource that no source makes is not found.
        for (BuiltFile& candidate : m_Files)
            for (const std::pair<const int, BuiltObject>& entry : candidate.objects)
                if (entry.second.object->GetInstanceID() == instanceID)
                {
                    file = &candidate;
                    built = &entry.second;
                    return true;
                }
        return false;
    }

    /// The source's own object, which the run may change before filling it again.
    static DataSourceObject& SourceOf(BuiltFile& file, const BuiltObject& built)
    {
        // The element is found by its address, which is why BuiltObject must point into this
        // vector. The walk exists to get a changeable reference, since BuiltObject holds only a
        // const pointer; a change made through it is seen by FillObject, which reads the same
        // element.
        for (DataSourceObject& object : file.source.objects)
            if (&object == built.source)
                return object;
        AssertString("a built object without its source");
        return file.source.objects.front();
    }

    /// A reference, in the sources' form, to a built object of file.
    static json SourceReference(const BuiltFile& file, const BuiltObject& built)
    {
        // The file is always named, so the reference means the same object from whichever file it
        // is put into: object 12 of "level0" becomes {"file": "level0", "id": 12}.
        return json{{"file", file.source.fileName}, {"id", built.source->localID}};
    }

    /// A marked game object's transform, filter and renderer, when it has all three.
    struct StaticParts
    {
        // These pointers go into m_Files and own nothing. file is that of the game object; its
        // components are expected there too, since a later SourceOf call searches that file for
        // them.
        BuiltFile* file = nullptr;
        const BuiltObject* gameObject = nullptr;
        const BuiltObject* transform = nullptr;
        const BuiltObject* filter = nullptr;
        const BuiltObject* renderer = nullptr;
    };

    // Goes through the game object's component list in the source and sorts the parts by class.
    // False means that a part is missing, which is no fault: such an object is left out of the
    // batch, like a marked empty parent.
    bool FindStaticParts(BuiltFile& file, const BuiltObject& gameObject, StaticParts& parts)
    {
        parts.file = &file;
        parts.gameObject = &gameObject;
        const json::const_iterator components = gameObject.source->fields.find("m_Component");
        if (components == gameObject.source->fields.end() || !components->is_array())
            return false;
        SourceReferenceResolver resolver(*this, file);
        for (const json& component : *components)
        {
            int instanceID = 0;
            std::string error;
            BuiltFile* owner = nullptr;
            const BuiltObject* built = nullptr;
            // Each entry of the list is an object whose "second" holds the reference. The class
            // name is passed empty, so any component resolves. An entry that does not fit is
            // passed over without a message, and other components, such as scripts or colliders,
            // fall through the comparisons below.
            if (!component.is_object() || !component.contains("second") ||
                !resolver.Resolve(component["second"], "", instanceID, error) || !FindBuilt(instanceID, owner, built))
                continue;
            const int classID = built->object->GetClassID();
            if (classID == ClassID(Transform))
                parts.transform = built;
            else if (classID == ClassID(MeshFilter))
                parts.filter = built;
            else if (classID == ClassID(MeshRenderer))
                parts.renderer = built;
        }
        return parts.transform != nullptr && parts.filter != nullptr && parts.renderer != nullptr;
    }

    /// An instance ID of a reference field of a built object's source; 0 when absent or null.
    int ReferencedID(BuiltFile& file, const json& fields, const char* name)
    {
        // The reference is read from the source and not from the object. A field the source leaves
        // out therefore counts as 0, even if the class has a default for it.
        const json::const_iterator field = fields.find(name);
        int instanceID = 0;
        std::string error;
        SourceReferenceResolver resolver(*this, file);
        if (field == fields.end() || field->is_null() || !resolver.Resolve(*field, "", instanceID, error))
            return 0;
        return instanceID;
    }

    // Combines the static objects below a root into this mesh and points their filters and
    // renderers at it. It goes in three steps: find the root, gather the members from all files,
    // then combine them and fill the changed components again. Only the sources and objects of
    // this run are changed, not the files the sources came from.
    bool MakeStaticBatch(BuiltFile& file, const BuiltObject& built)
    {
        Mesh* mesh = dynamic_cast<Mesh*>(built.object);
        if (mesh == nullptr)
        {
            ReportObject(file, *built.source, "\"staticBatch\" is only for a Mesh", "", built.object);
            return false;
        }
        const json& section = built.source->staticBatch;
        // "root" is the only key the entry may have, so a misspelt key is reported instead of
        // being ignored.
        for (json::const_iterator key = section.begin(); key != section.end(); ++key)
            if (key.key() != "root")
            {
                ReportObject(file, *built.source, "\"staticBatch\": unknown key \"" + key.key() + "\"", "", mesh);
                return false;
            }
        int rootID = 0;
        if (!ResolveEntryReference(file, built, section, "staticBatch", "root", "Transform", rootID))
            return false;
        std::string error;
        BuiltFile* rootFile = nullptr;
        const BuiltObject* rootBuilt = nullptr;
        Transform* root = dynamic_cast<Transform*>(Object::FindObjectByInstanceID(rootID));
        // The transform must not only exist but be made by this run, because its file and path ID
        // are needed below to write a reference to it into the renderers.
        if (root == nullptr || !FindBuilt(rootID, rootFile, rootBuilt))
        {
            ReportObject(file, *built.source, "\"staticBatch\": root: not a Transform of this build", "", mesh);
            return false;
        }

        std::vector<StaticParts> parts;
        std::vector<StaticBatchMember> members;
        // Members are taken from all files, in file order and then by path ID, so the same sources
        // give the same order in the combined mesh.
        for (BuiltFile& candidateFile : m_Files)
            for (const std::pair<const int, BuiltObject>& entry : candidateFile.objects)
            {
                StaticParts found;
                if (!entry.second.source->isStatic || !FindStaticParts(candidateFile, entry.second, found))
                    continue;
                Transform* transform = static_cast<Transform*>(found.transform->object);
                // The root itself may take part. It is tested on its own, so the result does not
                // depend on whether IsChildOf counts a transform as its own child.
                if (!transform->IsChildOf(root) && transform != root)
                    continue;
                const json& rendererFields = found.renderer->source->fields;
                // A source may write the flag as a boolean or as a number. JSON false and 0 are
                // different values to the library, so both are compared. A missing field counts as
                // enabled.
                if (const json enabled = rendererFields.value("m_Enabled", json(true));
                    enabled == json(false) || enabled == json(0))
                    continue;
                Mesh* source = dynamic_cast<Mesh*>(Object::FindObjectByInstanceID(
                    ReferencedID(*found.file, found.filter->source->fields, "m_Mesh")));
                // A filter without a mesh has nothing to add, and one that already shows the
                // combined mesh must not be combined into itself. A mesh that is not readable is
                // left out and keeps being drawn by its own renderer.
                if (source == nullptr || source == mesh || !source->IsReadable())
                    continue;
                StaticBatchMember member;
                member.name = entry.second.object->GetName();
                member.transform = transform;
                member.mesh = source;
                // value() returns the fallback when the field is missing. A field that is there
                // but is no array counts as no materials.
                const json materials = rendererFields.value("m_Materials", json::array());
                member.materialCount = materials.is_array() ? static_cast<int>(materials.size()) : 0;
                if (member.materialCount > 0)
                {
                    SourceReferenceResolver materialResolver(*this, *found.file);
                    std::string ignored;
                    // Only the first material is resolved. If it is null or cannot be resolved,
                    // firstMaterialID keeps the value the member started with, and the error text
                    // is dropped on purpose, since this is no reason to leave the object out.
                    if (!materials[0].is_null())
                        materialResolver.Resolve(materials[0], "", member.firstMaterialID, ignored);
                }
                member.lightmapIndex = rendererFields.value("m_LightmapIndex", 255);
                // Each missing component gets its own fallback: {"x": 0.5} gives (0.5, 1, 0, 0).
                // When the whole field is missing, the member keeps the value it was made with.
                if (const json tiling = rendererFields.value("m_LightmapTilingOffset", json()); tiling.is_object())
                    member.lightmapTilingOffset = Vector4f(tiling.value("x", 1.0f), tiling.value("y", 1.0f),
                                                           tiling.value("z", 0.0f), tiling.value("w", 0.0f));
                // Both vectors grow together and nothing is skipped between the two pushes, so
                // parts[i] and members[i] are the same object. The loop at the end relies on this
                // when it takes subsets from one and the components from the other.
                parts.push_back(found);
                members.push_back(member);
            }
        // Must run before the loop below, which reads the subsets it leaves in each member.
        if (!CombineStaticBatch(*mesh, *root, members, error))
        {
            ReportObject(file, *built.source, error, "", mesh);
            return false;
        }

        // What each renderer draws goes into its fields, then into the object.
        const json rootReference = SourceReference(*rootFile, *rootBuilt);
        const json meshReference = SourceReference(file, built);
        for (size_t i = 0; i < parts.size(); ++i)
        {
            const StaticParts& part = parts[i];
            // The change goes into the source first and reaches the object through FillObject.
            // Setting the object alone would leave the source with the old mesh, and a further
            // fill or a check that reads the source would see a different state.
            SourceOf(*part.file, *part.filter).fields["m_Mesh"] = meshReference;
            json& renderer = SourceOf(*part.file, *part.renderer).fields;
            renderer["m_SubsetIndices"] = members[i].subsets;
            renderer["m_StaticBatchRoot"] = rootReference;
            // The filter and the renderer are filled a second time. What they held stays as the
            // base, and the new mesh, subsets and root come over it together with the other fields
            // of the source.
            if (!FillObject(*part.file, *part.filter) || !FillObject(*part.file, *part.renderer))
                return false;
        }
        return true;
    }

    /// A SubstanceArchive's bytes from its "package" entry.
    bool FillPackage(const BuiltFile& file, const BuiltObject& built)
    {
        // Runs inside FillObject, so when FillProceduralObjects starts, each archive holds its
        // bytes, whatever the order of the files.
        SubstanceArchive* archive = dynamic_cast<SubstanceArchive*>(built.object);
        if (archive == nullptr)
        {
            ReportObject(file, *built.source, "\"package\" is only for a SubstanceArchive", "", built.object);
            return false;
        }
        ProceduralKit::Package package;
        std::vector<uint8_t> bytes;
        std::string error;
        if (!EncodeProceduralPackage(built.source->package, package, bytes, error))
        {
            ReportObject(file, *built.source, "\"package\": " + error, "", archive);
            return false;
        }
        archive->SetPackageData(bytes.data(), bytes.size());
        return true;
    }

    /// Procedural materials, then their textures, take what their "procedural"
    /// entries name from the packages, once every package holds its bytes.
    bool FillProceduralObjects()
    {
        bool ok = true;
        // Materials go first in all files, then textures. A texture reads the prototype name of
        // its material, which FillProceduralMaterial may have set only in this pass, and the
        // material may lie in a later file than the texture.
        for (bool textures : {false, true})
            for (const BuiltFile& file : m_Files)
                for (const std::pair<const int, BuiltObject>& entry : file.objects)
                {
                    const BuiltObject& built = entry.second;
                    // The comparison picks the objects of the current round: a ProceduralTexture
                    // is skipped in the first and everything else in the second. An object of
                    // another class therefore lands in FillProceduralMaterial, which refuses it.
                    if (built.source->procedural.is_null() ||
                        (dynamic_cast<ProceduralTexture*>(built.object) != nullptr) != textures)
                        continue;
                    ok = (textures ? FillProceduralTexture(file, built) : FillProceduralMaterial(file, built)) && ok;
                }
        return ok;
    }

    /// The package a material references, read; null with the fault reported.
    bool ReadMaterialPackage(const BuiltFile& file, const BuiltObject& built, ProceduralMaterial& material,
                             ProceduralKit::Package& package)
    {
        // Looks the archive up through the material's own field, which FillObject has set by now.
        // The fault is reported at built, which is the texture when FillProceduralTexture asks for
        // its material's package.
        Object* object = Object::FindObjectByInstanceID(material.GetPackagePPtr().GetInstanceID());
        SubstanceArchive* archive = dynamic_cast<SubstanceArchive*>(object);
        std::string error;
        if (archive == nullptr)
            error = "the material's m_SubstancePackage is no SubstanceArchive of this build";
        else if (!ProceduralKit::ReadPackage(archive->GetPackageData(), archive->GetPackageSize(), package, error))
            error = "its package: " + error;
        // error serves as the result: it is empty only when the archive was found and its package
        // could be read.
        if (error.empty())
            return true;
        ReportObject(file, *built.source, "\"procedural\": " + error, "", built.object);
        return false;
    }

    bool FillProceduralMaterial(const BuiltFile& file, const BuiltObject& built)
    {
        ProceduralMaterial* material = dynamic_cast<ProceduralMaterial*>(built.object);
        const json& section = built.source->procedural;
        const json::const_iterator graph = section.find("graph");
        // The size test refuses any further key beside "graph". The class test is in the same
        // condition because the message explains both forms of the entry, for materials and for
        // textures.
        if (material == nullptr || graph == section.end() || !graph->is_string() || section.size() != 1)
        {
            ReportObject(file, *built.source,
                         "\"procedural\" is {\"graph\": name} on a ProceduralMaterial or {\"output\": name} on a "
                         "ProceduralTexture",
                         "", built.object);
            return false;
        }
        ProceduralKit::Package package;
        if (!ReadMaterialPackage(file, built, *material, package))
            return false;
        std::vector<SubstanceInput> inputs;
        std::string error;
        if (!ProceduralInputsOfGraph(package, graph->get<std::string>(), inputs, error))
        {
            ReportObject(file, *built.source, "\"procedural\": " + error, "", material);
            return false;
        }
        // A field written out in the source wins over the package. Only those the source leaves
        // out are taken from the graph, each on its own, so a source may give m_Hash and still get
        // its inputs from the package.
        if (built.source->fields.find("m_Inputs") == built.source->fields.end())
            material->SetInputs(inputs);
        if (built.source->fields.find("m_PrototypeName") == built.source->fields.end())
            material->SetPrototypeName(graph->get<std::string>());
        // The hash is worked out from the file name and path ID, so two materials of the same
        // graph pass different values to it.
        if (built.source->fields.find("m_Hash") == built.source->fields.end())
            material->SetHash(ProceduralMaterialHash(file.source.fileName, built.source->localID));
        return true;
    }

    bool FillProceduralTexture(const BuiltFile& file, const BuiltObject& built)
    {
        // No test is needed for this cast: FillProceduralObjects calls this only for objects that
        // its dynamic_cast found to be a ProceduralTexture.
        ProceduralTexture& texture = static_cast<ProceduralTexture&>(*built.object);
        const json& section = built.source->procedural;
        const json::const_iterator output = section.find("output");
        if (output == section.end() || !output->is_string() || section.size() != 1)
        {
            ReportObject(file, *built.source, "\"procedural\" of a ProceduralTexture is {\"output\": name}", "",
                         &texture);
            return false;
        }
        // The material is found through the reference the texture's fields gave. The name is
        // looked up in that material's package and graph, so the texture entry needs only the
        // output's name.
        ProceduralMaterial* material = dynamic_cast<ProceduralMaterial*>(
            Object::FindObjectByInstanceID(texture.GetSubstanceMaterialPPtr().GetInstanceID()));
        if (material == nullptr)
        {
            ReportObject(file, *built.source,
                         "\"procedural\": the texture's m_SubstanceMaterial is no ProceduralMaterial of this build", "",
                         &texture);
            return false;
        }
        ProceduralKit::Package package;
        uint32_t uid = 0;
        std::string error;
        if (!ReadMaterialPackage(file, built, *material, package) ||
            !ProceduralOutputUID(package, material->GetPrototypeName(), output->get<std::string>(), uid, error))
        {
            // ReadMaterialPackage reports its own fault and leaves error empty here. The test
            // keeps that case from adding a second, blank message.
            if (!error.empty())
                ReportObject(file, *built.source, "\"procedural\": " + error, "", &texture);
            return false;
        }
        // The same 32-bit number goes into both halves: uid 5 gives 5 * 4294967296 + 5 =
        // 21474836485. The cast has to come before the shift, because shifting a 32-bit value by
        // 32 places is undefined.
        texture.SetSubstanceFullTextureUID(static_cast<uint64_t>(uid) << 32 | uid);
        return true;
    }

    // Writes each file, and its streamed companion where there is one, into a new staging folder.
    // On failure it just returns; Cleanup removes the folder, and the output folder has not been
    // touched.
    bool WriteFiles()
    {
        // A fresh folder of a name no one else has: only what this run made is ever removed.
        std::string staging = m_OutputFolder + ".partial-XXXXXX";
        // mkdtemp makes only the last folder of the path, so the parent has to exist first. An
        // empty parent means the working directory and needs no making.
        const std::string parent = GetDirectoryPart(staging);
        if ((!parent.empty() && !DirectoryExists(parent) && !CreateDirectoryRecursive(parent)) ||
            mkdtemp(staging.data()) == nullptr)
        {
            ErrorString(FormatString("%s: cannot make a staging folder beside it", m_OutputFolder.c_str()));
            return false;
        }
        // mkdtemp has replaced the six X in the string itself, so the name is final only now. Both
        // members are set only after success: if m_StagingMade were true after a failure, Cleanup
        // would remove a path this run did not make.
        m_StagingFolder = staging;
        m_StagingMade = true;
        for (const BuiltFile& file : m_Files)
        {
            std::vector<PersistentManager::WriteObject> objects;
            // The map's key is the path ID the object is written under. It is the same number its
            // instance ID was asked for with in MakeObject, so references to it agree with its
            // place in the file.
            for (const std::pair<const int, BuiltObject>& entry : file.objects)
                objects.push_back(PersistentManager::WriteObject{entry.second.object, entry.first});
            const std::string staged = JoinPath(m_StagingFolder, file.source.fileName);
            if (!MakeParentFolder(staged))
                return false;
            // The manager goes on knowing the file by its plain name, which the instance IDs hang
            // on, while the bytes go to the staged path. Cleanup takes the remap away again.
            m_Manager.SetPathRemap(file.source.fileName, staged);
            std::vector<UInt8> streamed;
            // Has to come before WriteFile, because each clip writes the offset and size that are
            // set here.
            std::vector<AudioClip*> streamedClips = PlaceStreamedClips(file, streamed);
            const bool written = m_Manager.WriteFile(file.source.fileName, objects);
            // The flag is taken back before the result is looked at, so the clips are left in
            // their normal state after a failed write as well.
            for (AudioClip* clip : streamedClips)
                clip->m_WriteToStreamedResource = false;
            if (!written)
            {
                ErrorString(FormatString("%s: writing \"%s\" failed", file.source.sourcePath.c_str(),
                                         file.source.fileName.c_str()));
                return false;
            }
            // A file without streamed clips gets no companion at all. The name is the staged
            // file's with an extension added, and MoveIntoOutput builds it in the same way.
            if (!streamed.empty() && !WriteBytesToFile(streamed.data(), streamed.size(),
                                                       staged + "." + ResourceImage::GetExtension(kResourceImageStreamed)))
            {
                ErrorString(FormatString("%s: writing the streamed companion of \"%s\" failed",
                                         file.source.sourcePath.c_str(), file.source.fileName.c_str()));
                return false;
            }
        }
        return true;
    }

    /// The bytes of the file's streamed clips, one after another, for its
    /// companion; each clip notes where its bytes lie and writes that place.
    std::vector<AudioClip*> PlaceStreamedClips(const BuiltFile& file, std::vector<UInt8>& streamed)
    {
        std::vector<AudioClip*> clips;
        for (const std::pair<const int, BuiltObject>& entry : file.objects)
        {
            Object* object = entry.second.object;
            if (object == nullptr || object->GetClassID() != ClassID(AudioClip))
                continue;
            AudioClip& clip = static_cast<AudioClip&>(*object);
            // Clips with another m_Stream value keep their bytes in the file itself and are left
            // alone.
            if (clip.m_Stream != 2)
                continue;
            // Taken before the bytes are added, when the size of the buffer is still the place
            // where this clip starts.
            clip.m_StreamedResource.offset = streamed.size();
            // A clip read from a built file holds its bytes mapped where they lie there.
            clip.m_StreamedResource.size = clip.GetAudioByteCount();
            // Afterwards the buffer is filled with zeros up to a multiple of 4. A first clip of 10
            // bytes gives (10 + 3) & ~3 = 12, so the next one starts at 12, while the first still
            // notes a size of 10.
            streamed.insert(streamed.end(), clip.GetAudioBytes(), clip.GetAudioBytes() + clip.GetAudioByteCount());
            // The reader expects every piece on a 4-byte boundary, as the other images are.
            streamed.resize((streamed.size() + 3) & ~size_t(3), 0);
            clip.m_WriteToStreamedResource = true;
            clips.push_back(&clip);
        }
        return clips;
    }

    // Moves the finished files one by one. The staging folder stands beside the output folder, so
    // the two are normally on one file system, where a rename does not have to copy the bytes.
    bool MoveIntoOutput()
    {
        if (!CreateDirectoryRecursive(m_OutputFolder))
        {
            ErrorString(FormatString("%s: cannot make the output folder", m_OutputFolder.c_str()));
            return false;
        }
        for (const BuiltFile& file : m_Files)
        {
            const std::string from = JoinPath(m_StagingFolder, file.source.fileName);
            const std::string to = JoinPath(m_OutputFolder, file.source.fileName);
            // The parent is made for each file, since a name may hold folders that the output does
            // not have yet. MakeParentFolder names the folder it could not make, and the message
            // here then adds which file was to go there.
            if (!MakeParentFolder(to) || !RenamePath(from, to))
            {
                ErrorString(FormatString("%s: cannot move it to %s", from.c_str(), to.c_str()));
                return false;
            }
            const std::string companion = std::string(".") + ResourceImage::GetExtension(kResourceImageStreamed);
            // Only files with streamed clips have a companion, so a missing one is no fault. It is
            // tested at the staged path, which holds nothing but what this run wrote.
            if (FileExists(from + companion) && !RenamePath(from + companion, to + companion))
            {
                ErrorString(FormatString("%s: cannot move it to %s", (from + companion).c_str(), (to + companion).c_str()));
                return false;
            }
        }
        return true;
    }

    // Frees what the run made, in the reverse of the order in which the parts depend on each
    // other: script objects, the scripting runtime, the other objects, then the manager's
    // knowledge of the files. It must cope with a run that stopped in any pass, so it uses only
    // members that are kept up to date from the start.
    void Cleanup()
    {
        // Script objects go while the scripting manager they were bound
        // through still stands; the manager the run lent the slot goes last.
        for (Object*& object : m_Made)
        {
            // Asked before the object is freed, as StageOf looks at its dynamic type. The entry is
            // then set to null, which tells the second loop that this object is gone.
            if (StageOf(*object) != kFillPlainObjects)
            {
                DestroyObjectAndFree(object);
                object = nullptr;
            }
        }
        m_Scripting.reset();
        for (Object* object : m_Made)
        {
            if (object != nullptr)
                DestroyObjectAndFree(object);
        }
        m_Made.clear();
        // The paths are forgotten only after the objects are freed. An empty remap target ends the
        // detour to the staging folder, so a later use of the same name does not look for a file
        // there.
        for (const std::string& path : m_TouchedPaths)
        {
            m_Manager.UnloadStream(path);
            m_Manager.ForgetFile(path);
            m_Manager.SetPathRemap(path, std::string());
        }
        m_TouchedPaths.clear();
        if (m_StagingMade)
            RemovePath(m_StagingFolder);
    }

    /// A file name may hold folders ("Resources/velto_builtin_extra").
    static bool MakeParentFolder(const std::string& path)
    {
        // An empty folder part means the file lies directly in the working directory, where
        // nothing has to be made. It counts as success, as does a folder that is already there.
        const std::string folder = GetDirectoryPart(path);
        if (folder.empty() || DirectoryExists(folder) || CreateDirectoryRecursive(folder))
            return true;
        ErrorString(FormatString("%s: cannot make the folder", folder.c_str()));
        return false;
    }

    static std::string ScriptClassOf(const Object& object)
    {
        // Empty for an object that is no script component and for one that has no script, so
        // callers test the string and not the type.
        const MonoBehaviour* behaviour = dynamic_cast<const MonoBehaviour*>(&object);
        return behaviour != nullptr ? behaviour->GetScriptFullClassName() : std::string();
    }

    /// field locates the line ("m_Children[1]"); a script component is named with its script's class.
    static void ReportObject(const BuiltFile& file, const DataSourceObject& source, const std::string& what,
                             const std::string& field = std::string(), const Object* object = nullptr)
    {
        // The single way of this file to report a fault of an object. Without object the class is
        // named just as the source gives it, which is the only choice in MakeObject, where there
        // is no object yet.
        ReportSourceObjectError(file.source, source, field, what, DescribeClass(source, object));
    }

    static std::string DescribeClass(const DataSourceObject& source, const Object* object)
    {
        // A dynamic_cast of a null pointer gives null, so the default argument of ReportObject
        // needs no test of its own.
        const MonoBehaviour* behaviour = dynamic_cast<const MonoBehaviour*>(object);
        if (behaviour == nullptr || behaviour->GetScriptFullClassName().empty())
            return source.className;
        return source.className + " " + behaviour->GetScriptFullClassName();
    }

    // Borrowed from the caller and used until the end of Cleanup, so it has to outlive the run.
    PersistentManager& m_Manager;
    std::string m_SourceFolder;
    std::string m_OutputFolder;
    std::string m_StagingFolder;
    // Separate from the path so that Cleanup removes a folder only when mkdtemp really made it.
    bool m_StagingMade = false;
    // Grows only in ReadSources. After that no element may be added or removed, because
    // m_ShaderTexts, m_FontBakes, the resolvers and StaticParts hold pointers or references into
    // it.
    std::vector<BuiltFile> m_Files;
    struct BuiltShaderText
    {
        // The file is kept for messages; the object gives both the shader and the path its text
        // came from.
        const BuiltFile* file;
        const BuiltObject* object;
        ShaderTextNames names;
    };
    /// The shaders filled from Tintora files, for their dependencies.
    std::vector<BuiltShaderText> m_ShaderTexts;
    // Filled by FillFont and used up by BakeFonts, for static fonts only.
    std::vector<std::pair<const BuiltFile*, const BuiltObject*>> m_FontBakes;
    /// Lower-cased file name -> index in m_Files; the persistent manager
    /// ignores case in path names, so the builder does too.
    std::map<std::string, size_t> m_FileByName;
    // The one owner of the objects. BuiltObject and the other lists only point at them.
    std::vector<Object*> m_Made;
    // A set, because MakeObject adds the file's name once for each object, while the manager
    // should forget it once.
    std::set<std::string> m_TouchedPaths;
    /// Only when the sources hold script objects.
    std::unique_ptr<DataBuilderScripting> m_Scripting;
};

// Checks the form of the reference first, then finds the file, then the object, then its class.
// instanceID is written only on success. Null is refused here like any other value that is no
// object, so callers for whom null is allowed test for it before the call.
bool SourceReferenceResolver::Resolve(const json& source, const std::string& className, int& instanceID,
                                      std::string& error)
{
    if (!source.is_object())
    {
        error = std::string("a reference is null, {\"id\": N} or {\"file\": NAME, \"id\": N}, not ") +
                source.type_name();
        return false;
    }
    for (json::const_iterator key = source.begin(); key != source.end(); ++key)
    {
        // Unknown keys are refused because a misspelt "file" would otherwise be ignored and the
        // reference would quietly mean an object of the same file.
        if (key.key() != "id" && key.key() != "file")
        {
            error = "unknown key \"" + key.key() + "\" in a reference (expected \"file\" and \"id\")";
            return false;
        }
    }
    const json::const_iterator id = source.find("id");
    // The type is tested before get, and the number is read in 64 bits before it is narrowed.
    // 4294967297 cut down to an int would be 1 and would find a wrong object instead of being
    // refused.
    if (id == source.end() || !id->is_number_integer() || id->get<SInt64>() <= 0 ||
        id->get<SInt64>() > 2147483647)
    {
        error = "a reference needs an \"id\" from 1 to 2147483647";
        return false;
    }
    const int localID = static_cast<int>(id->get<SInt64>());

    // Without a "file" key the reference stays in its own file, and no lookup by name is needed.
    const BuiltFile* target = &m_File;
    std::string fileName = m_File.source.fileName;
    if (const json::const_iterator file = source.find("file"); file != source.end())
    {
        if (!file->is_string())
        {
            error = std::string("\"file\" of a reference must be a string, not ") + file->type_name();
            return false;
        }
        fileName = file->get<std::string>();
        // The run's own files come first. If a source makes a file with the name of a built-in
        // resource, its objects are used and checked like any others.
        target = m_Run.FindFile(fileName);
        if (target == nullptr)
        {
            // Built-in resources come with the player, not from a source.
            if (PersistentManager::IsBuiltinResourceName(fileName))
            {
                // Noted so that Cleanup forgets the IDs given out under this path as well. For
                // such a file neither the object nor its class is checked, since the run has no
                // list of what it holds; callers that need the object look it up themselves.
                m_Run.TouchPath(fileName);
                instanceID = m_Run.Manager().GetInstanceIDFromPathAndFileID(fileName, localID);
                return true;
            }
            error = "dangling reference: no source makes the file \"" + fileName + "\"";
            return false;
        }
    }

    // The map is filled by MakeObjects, so references can be resolved only after that pass has
    // ended. It makes the objects of all files, which is why a reference to a later file finds its
    // target.
    std::map<int, BuiltObject>::const_iterator found = target->objects.find(localID);
    if (found == target->objects.end())
    {
        error = FormatString("dangling reference: \"%s\" has no object %d", target->source.fileName.c_str(), localID);
        return false;
    }
    Object& object = *found->second.object;
    // An empty class name means that any object will do. A name the engine does not know also
    // gives -1 and skips this test; the script classes are among those and get their own test
    // below. Derived classes fit, so a Cubemap may stand where a Texture2D is expected.
    const int expectedClassID = className.empty() ? -1 : Object::GetClassIDByName(className);
    if (expectedClassID != -1 && !IsDerivedFrom(object.GetClassID(), expectedClassID))
    {
        error = FormatString("object %d of \"%s\" is a %s, where a %s is expected", localID,
                             target->source.fileName.c_str(), found->second.source->className.c_str(),
                             className.c_str());
        return false;
    }
    // A script field's class: the reference would read back as null.
    if (std::string held; IsScriptFieldClass(className, held) && !ScriptReferenceFits(object, held))
    {
        error = FormatString("object %d of \"%s\" is a %s, where a %s is expected", localID,
                             target->source.fileName.c_str(), DescribeReferenced(object).c_str(), held.c_str());
        return false;
    }
    instanceID = object.GetInstanceID();
    return true;
}
} // namespace

// Builds the scripts, then the data, and returns true only when the files are in the output
// folder. Faults go to the log, not to the caller.
bool DataBuilder::BuildDataFolder(const std::string& sourceFolder, const std::string& outputFolder,
                                  std::vector<WrittenFile>* written)
{
    // Tested before anything is compiled or written, as each later step of the run needs the
    // manager.
    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr)
    {
        ErrorString("The data builder needs the persistent manager");
        return false;
    }
    // The scripts first: the script objects are laid out by their classes.
    ScriptAssemblyBuild scripts(sourceFolder, outputFolder);
    // The assemblies have to be in place before the run, whose StartScriptingWhenNeeded hands the
    // output folder to the scripting runtime to begin from.
    if (!scripts.Compile() || !scripts.Install())
        return false;
    // Made after scripts and so destroyed before it: the run frees its script objects while the
    // script build still exists.
    DataBuildRun run(*manager, sourceFolder, outputFolder);
    if (!run.Run())
    {
        scripts.Restore();
        return false;
    }
    // Filled only after success, so a caller's list is unchanged when the build fails. It must be
    // read here, while the run still holds its files.
    if (written != nullptr)
        run.ListWritten(*written);
    return true;
}
