#pragma once
// Memory labels: every native allocation says what it is for. A label is its
// index into the manager's label table; the names are the text the memory
// reports print.

using MemoryLabel = int;

constexpr MemoryLabel kMemDefault = 0;
constexpr MemoryLabel kMemPermanent = 1;
constexpr MemoryLabel kMemNewDelete = 2;
constexpr MemoryLabel kMemMallocFree = 3;
constexpr MemoryLabel kMemThread = 4;
constexpr MemoryLabel kMemPVS = 5;
constexpr MemoryLabel kMemManager = 6;
constexpr MemoryLabel kMemDynamicGeometry = 7;
constexpr MemoryLabel kMemVertexData = 8;
constexpr MemoryLabel kMemImmediateGeometry = 9;
constexpr MemoryLabel kMemGeometry = 10;
constexpr MemoryLabel kMemBatchedGeometry = 11;
constexpr MemoryLabel kMemParticles = 12;
constexpr MemoryLabel kMemTexture = 13;
constexpr MemoryLabel kMemShader = 14;
constexpr MemoryLabel kMemTextureCache = 15;
constexpr MemoryLabel kMemGfxDevice = 16;
constexpr MemoryLabel kMemGfxThread = 17;
constexpr MemoryLabel kMemAnimation = 18;
constexpr MemoryLabel kMemAudio = 19;
constexpr MemoryLabel kMemAudioData = 20;
constexpr MemoryLabel kMemAudioProcessing = 21;
constexpr MemoryLabel kMemFMOD = 22;
constexpr MemoryLabel kMemFMODStream = 23;
constexpr MemoryLabel kMemFMODSample = 24;
constexpr MemoryLabel kMemFMODExtraDSP = 25;
constexpr MemoryLabel kMemFont = 26;
constexpr MemoryLabel kMemPhysics = 27;
constexpr MemoryLabel kMemSerialization = 28;
constexpr MemoryLabel kMemInput = 29;
constexpr MemoryLabel kMemIO = 30;
constexpr MemoryLabel kMemIO2 = 31;
constexpr MemoryLabel kMemThreadStack = 32;
constexpr MemoryLabel kMemTextAsset = 33;
constexpr MemoryLabel kMemGarbageCollector = 34;
constexpr MemoryLabel kMemGLib = 35;
constexpr MemoryLabel kMemGLibImage = 36;
constexpr MemoryLabel kMemMono = 37;
constexpr MemoryLabel kMemMonoCode = 38;
constexpr MemoryLabel kMemBaseObject = 39;
constexpr MemoryLabel kMemResource = 40;
constexpr MemoryLabel kMemRenderer = 41;
constexpr MemoryLabel kMemTransform = 42;
constexpr MemoryLabel kMemFile = 43;
constexpr MemoryLabel kMemTempOverflow = 44;
constexpr MemoryLabel kMemNetwork = 45;
constexpr MemoryLabel kMemWebCam = 46;
constexpr MemoryLabel kMemProfiler = 47;
constexpr MemoryLabel kMemMemoryProfiler = 48;
constexpr MemoryLabel kMemMemoryProfilerString = 49;
constexpr MemoryLabel kMemCulling = 50;
constexpr MemoryLabel kMemSkinning = 51;
constexpr MemoryLabel kMemTerrain = 52;
constexpr MemoryLabel kMemShadow = 53;
constexpr MemoryLabel kMemSTL = 54;
constexpr MemoryLabel kMemString = 55;
constexpr MemoryLabel kMemStaticString = 56;
constexpr MemoryLabel kMemDynamicArray = 57;
constexpr MemoryLabel kMemUTF16String = 58;
constexpr MemoryLabel kMemUtility = 59;
constexpr MemoryLabel kMemCurl = 60;
constexpr MemoryLabel kMemPoolAlloc = 61;
constexpr MemoryLabel kMemNavigation = 62;
constexpr MemoryLabel kMemAssetServerCache = 63;
constexpr MemoryLabel kMemTypeTree = 64;
constexpr MemoryLabel kMemScriptManager = 65;
constexpr MemoryLabel kMemSubstance = 66;
constexpr MemoryLabel kMemSprites = 67;
constexpr MemoryLabel kMemClusterRenderer = 68;
constexpr MemoryLabel kMemEditorGui = 69;
constexpr MemoryLabel kMemEditorUtility = 70;
constexpr MemoryLabel kMemVersionControl = 71;
constexpr MemoryLabel kMemUndoBuffer = 72;
constexpr MemoryLabel kMemUndo = 73;
constexpr MemoryLabel kMemAssetDatabase = 74;
constexpr MemoryLabel kMemPreviewImage = 75;
constexpr MemoryLabel kMemAssetImporter = 76;
constexpr MemoryLabel kMemFBXImporter = 77;
constexpr MemoryLabel kMemTempAlloc = 78;
constexpr MemoryLabel kMemPS3VideoMemory = 79;
constexpr MemoryLabel kMemPS3RingBuffers = 80;
constexpr MemoryLabel kMemPS3RSXBuffers = 81;
constexpr MemoryLabel kMemPS3DelayedRelease = 82;
constexpr MemoryLabel kMemPSP2GXMBuffers = 83;
constexpr MemoryLabel kMemPSP2GXMVertexData = 84;
constexpr MemoryLabel kMemWinRTTLS = 85;

/// Number of labels; label values run from 0 to kMemLabelCount - 1.
constexpr int kMemLabelCount = 86;

/// The label's name ("Default", "TempAlloc", ...); "Custom" for a label outside the table.
const char* GetMemoryLabelName(MemoryLabel label);

/// Start-up hook the memory manager runs before it builds itself. The labels are
/// compile-time constants, so static initialisers that run before it already see
/// the right values; there is nothing left for it to write.
void InitializeMemoryLabels();
