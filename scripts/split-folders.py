#!/usr/bin/env python3
"""Moves the files of the large source folders into sub-folders named for what they hold.

    scripts/split-folders.py [--dry-run | --rows]

For each folder in TABLES every file directly in it (and in its tests/ mirror), but for its
CMakeLists.txt and README.md, is placed by the tables below: an explicit table per sub-folder, then
a few name patterns, so that files added later land beside their kind. A file none of them places stops the run before anything changes, with the
list of such files (exit 1): add it to a table and run again.

A run `git mv`s the files, rewrites every `#include "..."` of the tree (root-relative, tests/-relative
and file-relative forms keep their form), the CMake source lists and every other mention of a moved
path in the tree's text files, renames the names that repeated across layers, and puts the new rows
into the README's layout table. A second run finds nothing left to move and changes nothing.
Moves only: one CMake library per top folder stays as it was.
"""

import argparse
import hashlib
import os
import re
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
SELF = "scripts/split-folders.py"  # holds the old paths: never rewritten
SOURCE_EXTS = (".h", ".cpp")
CPP_EXTS = (".h", ".hpp", ".cpp", ".cc", ".inc")
KEEP = ""  # the sub-folder value of a file that stays at the top of its folder
# A folder's own build list and guide stay at its top, whatever the tables say.
FOLDER_FILES = ("CMakeLists.txt", "README.md")


def words(text):
    return text.split()


# folder -> {sub-folder: stems}; a stem places its .h and .cpp together.
TABLES = {
    "engine": {
        KEEP: [],
        "core": words("""
            Application Assert AsyncOperation Clipboard Console Dispatch Engine EngineEvent FramePacing Input
            LoadPhase ResetRegistry Routine RoutineScheduler Task ThreadPool Time TimeZone"""),
        "scene": words("""
            Object SceneObject Scene Behaviour Camera Renderer SpriteRenderer Sprite LineRenderer
            TrailRenderer Material Mesh Graphics GL DrawList SceneDrawer SortingGroup ParticleSystem
            Gradient Color Vector Art"""),
        "media": words("""
            Animation Animator SkeletonAnimation PlayableDirector Audio AudioClip AudioSource"""),
        "ui": words("""
            Button Canvas CanvasGroup CanvasScaler EventSystem PointerEvents HorizontalLayoutGroup
            Gui Image RawImage RectMask2D RectTransform ScrollRect Text TextGlyphs RichText Toggle UIMesh"""),
        "physics": words("""
            BoxCollider2D CircleCollider2D Collider2D ConvexShape2D EdgeCollider2D LayerMask Physics2D
            Physics2DTypes Rigidbody2D TriggerListener2D"""),
        "tween": words("Ease Sequence Tween TweenCore TweenManager TweenPath TweenTypes Tweener Tweens"),
        "io": words("Addressables DataFolder Files Layout PlayerPrefs Resources SaveFailures"),
        "net": words("HttpClient WebRequest"),
        "formats": words("Base64 CultureInfo Decimal Guid Nrbf Regex"),
        "platform": words("""
            AdsPrefsStandIn AnalyticsBackend AndroidBridge AndroidBuildStandIn AndroidPlayerStandIn LocalNotifications LogCaptureState
            AppUsageStandIns AttributionAdRevenue BillingPluginStandIn GamesServices
            MediationAndroidStandIn MemoryAdviceNative NetworkReachability RemoteConfigSdk SdkCallLog
            SdkStandIns SystemBrowser SystemInfo SystemLanguage TelemetryPlugin ThermalNative
            UserConsentSdk WebViewObject"""),
    },
    "runtime": {
        KEEP: [],
        "async": words("""
            AsyncLatch CallbackOperation CatchableEnumerator CoroutineAwaiter HandlerList OrvanContext
            OrvanSyncContext RuntimeChecker TaskExtension"""),
        "core": words("""
            CoroutineModule FrameworkHostUtil K KContainer Module ModuleBase ModuleLoader OrvanRuntime
            SerializeSetting ServiceBase SingletonComponent StartupRegistry TimeUtil TypeNames"""),
        "log": words("""
            AsyncDispatcher CoreLogger FrameworkLogger ILogAdapter ILogger LogBuilder LogCache LogCat
            LogCatAdapter2 LoggerImpl LoggerObjects LoggerPrinter VirtualConsoleAdapter"""),
        "archives": words("""
            ArchiveErrors ArchiveLoaders ArchiveTypes Archives BasicObjectArchive BinaryArchive
            CustomObjectArchive DBConnection DataClient DataCoder FileArchive FileUtils JsonArchive
            JsonCodec JsonStorage PreferenceArchive PreferenceRecords PrefsProvider SqliteArchiveImpl
            SqliteStatement XmlArchive"""),
        "backup": words("""
            ArchiveBackup BackupMeta BackupRequestResult BackupUtils Externals GoogleCloudBackupService
            IBackupService ISavedMetaData LocalBackupServiceImpl SaveMetaDataImpl"""),
        "services": words("""
            BasePanel DeviceStandIns DynamicPerformance FirebaseUtil IAnalysis IProduct IRemoteConfig
            MainAnalyticReporter MemoryAdvice StandInPurchasing Target33Compat Vibrator WebUtil"""),
    },
    "game/foundation": {
        KEEP: words("Fwd FoundationServices"),
        "common": words("""
            ArgumentError ArgumentOutOfRangeError AutomicParticleSystemOwner BaseBehaviour BitArray
            CallbackList CollectionRecycler Delegate EnumFlags EventBus Events ExperimentGroup
            ExperimentModule Hooks IntSet JsonSerializer KeyNotFoundError MissingReferenceError
            QuenmarkLog Recycler Recycles SceneObjectRecyclers VectorUtils WaitFor"""),
        "board": words("""
            BubbleAttachment BubbleCell BubbleColor BubbleData BubbleDecorator BubbleFlags BubbleProp
            BubbleTreasure LevelMode LevelProps ShooterMode TaichiBubble"""),
        "hub": words("""
            Analytics Arguments BackDispatchers DailyChallengeManager EnumTaskType GUIHandler GameData
            GameManager GameState IGameAnalytics ILoopManager ISkillButton Language Locale LogicBase
            LogicData OrvanAdManager ResourceLoad RoleComponent SeasonManager Session ShakeManager
            TaskRewards TaskSystemManager VibratorHelper"""),
        "settings": words("""
            AssetRef AttachmentsManager BubbleSettings BubbleSpriteManager BubblesManager
            ConstantManager DecoratorsManager EaseCurve EffectSettings ElementSettings ElementsManager
            ExtrusionManager GameSettings KillSettingManager Prefabs PropsManager Quenmark
            QuenmarkSettings ResourceLoader SceneObjectTemplate SettingsCheck SettingsJson ShakeSettings
            StartAnimationManager TableConstant TableManager TableStore TableTest TreasuresManager"""),
        "levels": words("""
            BinaryStore CoinLevelManager DataPaths DebutData GamePart Level LevelAbilityInfo LevelAssets
            LevelCatalogueAsset LevelHardManager LevelInfo LevelLookup LevelMeta LevelRecordModule
            LevelResources SaveArchiveDelegate SavesArchive"""),
        "startup": words("GameStartup LoadModules PerformanceEngine Scenes"),
        "backup": words("BackupData BackupDialogLogic BackupManager RestoreGuideAction"),
        "guides": words("GuideComponent GuideController GuideEventBlocker GuideManager IGuideAction SkillGuide"),
        "signals": words("""
            AsyncAction AsyncRequest AsyncSemaphore CombineSemaphore CompletedSemaphore RequestState
            RuntimeSemaphore Semaphore SyncSemaphore TaskRequest TaskTimeoutRequest"""),
        "timers": words("FrameUpdate Handler"),
    },
    "game/field": {
        KEEP: words("Fwd FieldServices FieldSession FieldSettings Install"),
        "board": words("""
            BubbleExtension BubbleScreen BubbleTable BubbleTableTargets BubbleUtils CellExtension
            CellList CellMarks FieldContext FieldRandom HitAngle HitAngleExtension Node NodeAllocation
            NodeSaver RoundResult RowData TableAlgorithm WaveList"""),
        "bubbles": words("""
            BubbleComponent BubbleElementExtension BubbleSkill BubbleState DynamicBubbleComponent
            IAttachmentHandle IBubbleDecorator IBubbleElementComponent IBubblePools IHittable
            IShooterAimTarget ISwitchArrow StaticBubbleComponent"""),
        "cascade": words("""
            AttackLogics AttackWeightRegistry BoomCase BoomManager BoomSettings BubbleLoop BubbleNode
            Chain ChainPool ChainRing Eliminate FollowEvent LoopManager LoopRoutine
            LoopTransaction"""),
        "rounds": words("""
            GlobalRoundDispatchers GlobalRoundEffectDispatcher GlobalRoundReadyDispatcher
            IRoundDispatcher IRoundEffectTarget IRoundHitter RoundDispatcher RoundDispatcherImpl
            RoundLifecycle RoundManager RoundPlay RoundSingleDispatcher SwitchArrowDispatcher"""),
        "motion": words("""
            AnimationSequence Animators BubbleFallingAnimator FadeAnimator FallingMonitor
            FallingSettings IFallingReLocator UIPathAnimators"""),
    },
    "mediation/engine": {
        KEEP: words("Fwd FormatServices"),
        "core": words("""
            ADSize AdRevenuePaidInfo AdValue CancelToken ErrorClients Extensions FunctionLogUtil
            GameTime IdGenerator L MediationError MediationSwitches MediationTypes NumberText
            Preconditions TextUtil Trace Utils"""),
        "config": words("""
            AdPrefs ConfigHelpers MediationConfig MediationConfigManager MediationDebugger
            MediationParameter MediationPrefs OMSettings PlatformSettings RequestParameter"""),
        "requests": words("""
            AdFillRecord AdFinder AdLifecycle BaseRequest BiddingWinRateOptimization ControllerLogics
            CsConfProvider CsRequests DataLayer DatabaseHandler GroupRequests LoadInterfaces Results
            ValueTiers"""),
        "facade": words("""
            AnalysisModule AnalysisParamsBuilder BaseMediation CommandBridge IPlatformClient
            MediationApiImpl MediationBehavior PlatformExtension SorvelMediation SorvelMediationAndroid
            UmpController"""),
    },
}

# folder -> (pattern on the stem, sub-folder), tried in order after the tables.
PATTERNS = {
    "engine": [
        (r".*(StandIns?|Sdk|Native|Plugin)$|^Android", "platform"),
        (r".*(2D|2DTypes)$|^Physics", "physics"),
        (r"^(Tween|Ease)", "tween"),
        (r"^(Canvas|Rect|Layout.*Group$)|Event(System|s)$", "ui"),
        (r".*(Renderer|Drawer)$", "scene"),
        (r"^(Audio|Animat)", "media"),
        (r"^Http|^Web", "net"),
    ],
    "runtime": [
        (r"^Log|Logger|LogAdapter", "log"),
        (r"Archive|^Json|^Sqlite", "archives"),
        (r"Backup", "backup"),
        (r"Semaphore|Latch|Awaiter|Operation$|Context$", "async"),
        (r"Module", "core"),
    ],
    "game/foundation": [
        (r"^Backup|Restore", "backup"),
        (r"Guide", "guides"),
        (r"^Level|Archive$", "levels"),
        (r"Settings?$|SettingManager$", "settings"),
        (r"Error$", "common"),
    ],
    "game/field": [
        (r"Semaphore$|Request$", "signals"),
        (r"Dispatcher$|^Round|^IRound", "rounds"),
        (r"Animator|Falling", "motion"),
        (r"^(Loop|Chain|Boom)", "cascade"),
        (r"BubbleComponent$", "bubbles"),
    ],
    "mediation/engine": [
        (r"Config|Prefs$|Settings$", "config"),
        (r"Request|Group|Controller", "requests"),
        (r"Mediation", "facade"),
    ],
}

# Tests whose stem does not name a source file: tests/<folder>/<stem> -> sub-folder. Test sources
# named "<Stem>Test" follow <Stem>; other test headers (fixtures shared across sub-folders) stay at
# the top unless listed here.
TEST_TABLES = {
    "engine": {"tween": ["TweenFixture"]},
    "runtime": {
        "services": ["DeviceTest", "DeviceConditionFixture"],
        "backup": ["LocalBackupServiceTest"],
        "log": ["LoggerTest"],
        "archives": ["ObjectArchiveTest", "SqliteArchiveTest"],
    },
    "game/foundation": {
        "common": ["BaseComponentsTest"],
        "levels": ["ShippedLevelsTest"],
        "startup": ["StartupTest"],
    },
    "game/field": {
        "motion": ["FallingTest"],
        "board": ["NeighborTest"],
        "kinds": ["RoundKindsTest"],
        "signals": ["WaitInstructionTest"],
    },
    "mediation/engine": {
        "config": ["ConfigServiceTest", "PrefsTest"],
        "facade": ["ConsentTest", "FacadeTest", "MediationApiTest"],
        "requests": ["FillHistoryTest", "GroupRequestTest", "UnitRequestTest"],
        "core": ["RecordsTest"],
    },
}

# Names that repeated across layers. The foundation's flags of the ad rules are not the mediation
# formats' ad manager (`game::ads::OrvanAdManager`): the file and the type say so.
FILE_RENAMES = {"game/foundation/OrvanAdManager": "AdRulesDoor"}
FOUNDATION_AD_DOOR = "game/foundation/hub/AdRulesDoor.h"
FORMATS_AD_MANAGER = "mediation/formats/OrvanAdManager.h"
# Headers that only forward to another one: their includes go to the real header and they go.
FORWARDERS = {"game/play/shooter/IShooterAimTarget.h": "game/field/IShooterAimTarget.h"}

# The README's layout rows of the new sub-folders. Each top folder's row is replaced by them when it
# still reads as it did when these rows were written (README_OLD_ROWS: its SHA-1); when someone has
# changed it since, the old row stays, the new rows go under it and the run says so, so the new
# text can be merged by hand.
README_ROWS = {
    "engine": [
        ("engine/", "our platform layer, standing in for the game engine and the phone, in the sub-folders below"),
        ("engine/core/", "the application's facts and folders, main-thread dispatch, the frame loop and time (with the headless pacing that waits on workers, and the injected wall clock and time zone), the load phases, input, stepped routines and their scheduler, tasks and the worker pool, the console, assertions and the reset registry"),
        ("engine/scene/", "scene objects and components, scenes; the drawing path: world sprites through the main camera, renderers sorted by layer and order, sorting groups, line renderers and materials that keep their cliptexture offset, trails, meshes drawn through `Graphics` in the world (their material's picture repeated along u), immediate-mode drawing, the draw list and the scene drawer; particle systems, colours, gradients, vectors and the game's pictures"),
        ("engine/media/", "clips that call their receivers' operations by name, animators, skeletal animation players, timeline players; audio clips and sources"),
        ("engine/ui/", "the user-interface controls: canvases with rect transforms and canvas scalers (matching width or height), images, raw images, rich-text labels, glyph labels laid out as quads that effects may move (drawn glyph by glyph, with their outline) and canvas groups; user-interface meshes (vertices with uv0-3 and tangent, the vertex helper and triangle streams, graphics that fill them and mesh effects that rewrite them and glyph labels' quads, drawn as triangles); rect clipping masks with margins, the horizontal layout group; touches become pointer events: down, up, click, enter and exit reach the nearest handler from the topmost raycast target up, drags move scroll views, whose viewports clip what they show and catch, and taps click buttons and flip the engine toggle"),
        ("engine/physics/", "2D physics: edge, circle and box colliders, bodies, layer masks, ray, circle and box casts against layers, trigger contacts"),
        ("engine/tween/", "tweens: eases, tweeners, sequences, paths and the tween manager"),
        ("engine/io/", "the file layer with its crash-safe writes, the data-folder lock and the record of failed saves; stored preferences, the built-in resources, the layout files and the addressable-asset store"),
        ("engine/net/", "the HTTP client over libcurl and the web requests a routine waits on"),
        ("engine/formats/", "the binary object-graph format, Base64, decimals, random GUIDs and the device culture's number texts"),
        ("engine/platform/", "stand-ins for the phone's platforms, such as the Android bridge, the games-services sign-in and saved-game slots, the app-usage and network plug-ins and the analytics, social, attribution, push, remote-config and install-referrer SDKs with their call log, the store billing plug-in (details, purchase data signed with RSA by a test key and checked against the key given to \"init\", consume, acknowledge, restore) and the ad library's Android half (plug-in manager, device mirror, preferences, the five networks' initialisers and ad clients, the native command library) with scriptable fills, failures, silence, delays and callbacks from other threads, and the user-consent SDK, answering from a script (the executable's `--ad-consent`); the telemetry, memory and thermal plug-ins, the system browser and web view, the system languages and the graphics facts (texture formats)"),
    ],
    "runtime": [
        ("runtime/", "the in-house runtime services, in the sub-folders below"),
        ("runtime/async/", "the main-thread context and awaitable operations (with `TaskExtension`'s `Safety` and `Timeout`), latches, handler lists, engine waits and the main-thread check"),
        ("runtime/core/", "the framework core (`K`, its container and settings assets), start-up hooks, the staged module loader and its modules, singleton components"),
        ("runtime/log/", "the tagged logger: builders, printers, adapters, the logger thread and the log capture"),
        ("runtime/archives/", "the save archives: binary, JSON, XML, preference, SQLite and custom archives, their codecs, loaders and registry"),
        ("runtime/backup/", "the archives' backup to a saved-game slot or external storage, with its records"),
        ("runtime/services/", "the device and platform services: the analytics and remote-config interfaces, the purchasing framework's product interfaces, device conditions and memory advice, the vibrator, web pages and panels"),
    ],
    "game/foundation": [
        ("game/foundation/", "the game's foundation, in the sub-folders below; its seams (`FoundationServices`) and forward declarations stay at the top"),
        ("game/foundation/common/", "the shared vocabulary: event bus and events, the seam helpers (`hooks`), delegates and callback lists, pools and recyclers, bit arrays and integer sets, the debug log, experiment switches, errors, plane geometry"),
        ("game/foundation/board/", "the board vocabulary: bubble cells, colours, flags, attachments, decorators, treasures, boosters, level modes and props"),
        ("game/foundation/hub/", "the game manager hub, the level state, the player profile, the game texts and the haptics worker, the screen shake, the window logic base, the analytics facade and the ad rules' flags (`AdRulesDoor`)"),
        ("game/foundation/settings/", "the settings asset and its configuration managers, the tables, the resource loader"),
        ("game/foundation/levels/", "the level catalogue, the progress records and the legacy record migration, the coin levels"),
        ("game/foundation/startup/", "the start-up: registry hooks, splash launcher, load modules, scene switching and performance telemetry"),
        ("game/foundation/backup/", "the cloud copy of the core progress with its restore window"),
        ("game/foundation/guides/", "the guide scheduler (`GuideManager`: overlay counts, guide sequences by trigger and their running state), the one-time guide flags (`GuideComponent`: 62 keys as bits of the stored words \"GuideFlags\" and \"GuideFlags_2\", into which the preference migration folds the older builds' keys of their own), the guide input blocker and the level screen's guide holder"),
        ("game/foundation/signals/", "the completion signals that order the rounds, the worker requests"),
        ("game/foundation/timers/", "the game's timers: real-time and scaled delays, the pause gate, frame counts, and the steps on the game manager's frame"),
    ],
    "game/field": [
        ("game/field/", "the bubble field, matching and rounds, in the sub-folders below; the field's seams (`FieldServices`), settings, forward declarations and the level play as the field sees it (`FieldSession`) stay at the top"),
        ("game/field/board/", "the hexagonal field and its grid: rows, cells, neighbours, searches and the flood fill, the target pickers, the screen facts"),
        ("game/field/bubbles/", "the bubble objects (static and dynamic families) with their burst, fall and recycle sequences, and the interfaces their attachments, decorators and elements answer"),
        ("game/field/kinds/", "the special kinds that burst their own way (delayed bombs, lasers and arrows, the held three-shoot, the jump bomb, the two-hit time bomb and soil block, the air the bullet sets off) and the kinds that move bubbles or act after each shot (hurricanes turning their rings in batches, the tornado's swap, the cloud, the round wind, the number bubbles)"),
        ("game/field/cascade/", "the cascade loop, its chains and transactions; the boom pacing and routing; the attack weights (with the remote cap \"bubble_strong_times\", taken only from 0 to 100) and the target choice of the strikes"),
        ("game/field/rounds/", "the round stages of a shot and their dispatchers"),
        ("game/field/motion/", "the game's frame tweens and path animators, the falling of cut-off bubbles and their trails to the bomb"),
    ],
    "mediation/engine": [
        ("mediation/engine/", "the ad-mediation library's engine, in the sub-folders below; the seams the formats fill (`FormatServices`) and forward declarations stay at the top"),
        ("mediation/engine/core/", "records and error codes, ad sizes and values, its logger and clock, the request trace, cancel tokens and text helpers"),
        ("mediation/engine/config/", "its preferences, the configuration service over HTTPS with its cache file, request parameters, the networks' settings and the ad-monitor mode"),
        ("mediation/engine/requests/", "the fill history in SQLite, unit requests with tokens and timers, parallel and waterfall groups and the winner rule, the controller logics chosen by concurrency code, the value-tiered groups (the MAX ladders and the AdMob window by stored CS level) and the Facebook bidding win-rate optimisation"),
        ("mediation/engine/facade/", "the facade (`SorvelMediation` over `BaseMediation`): the one-time start-up from consent through the settings resource, the plug-in, the cached or built-in configuration, the monitor configuration and the networks (a bounded wait for the ones that must confirm) to Initialized, loads refused with 10000 before it, the revenue and winner events, the Single-client test and the adaptive-banner forwards; the hidden behaviour object and network registry, the consent gate with its events, the library's analytics sender, the debug command channel (in process only) with the configuration report, the placement pause"),
    ],
}
README_OLD_ROWS = {
    "engine": "a0341120f8845c5bb8fe8a59e371951f92818ddb",
    "runtime": "09cb67991cba832ab6dddd1a5910f25e53a3b61e",
    "game/foundation": "55c971f5f20c14e9b83b07e11d66f12305dfd778",
    "game/field": "3128547a2243c48d4cb00c2ed0f5ba3731350ee7",
    "mediation/engine": "2747be9cb39d7590793e3e79bcbb702cbd23490f",
}


class Plan:
    def __init__(self):
        self.moves = {}       # old path -> new path (repository-relative)
        self.unplaced = []
        self.removals = {}    # forwarder -> the header its includes now name


def git(*args):
    return subprocess.run(["git", *args], cwd=ROOT, check=True, capture_output=True, text=True).stdout


def top_files(folder):
    path = os.path.join(ROOT, folder)
    if not os.path.isdir(path):
        return []
    return sorted(n for n in os.listdir(path) if os.path.isfile(os.path.join(path, n)))


def split_name(name):
    stem, ext = os.path.splitext(name)
    return stem, ext


def place_source(folder, stem):
    for sub, stems in TABLES[folder].items():
        if stem in stems:
            return sub
    for pattern, sub in PATTERNS.get(folder, []):
        if re.search(pattern, stem):
            return sub
    return None


def place_test(folder, stem, ext):
    for sub, stems in TEST_TABLES.get(folder, {}).items():
        if stem in stems:
            return sub
    if stem.endswith("Test"):
        return place_source(folder, stem[: -len("Test")])
    if ext in (".h", ".hpp"):
        return KEEP
    return None


def make_plan():
    plan = Plan()
    for folder in TABLES:
        for name in top_files(folder):
            stem, ext = split_name(name)
            if name in FOLDER_FILES:
                continue
            if ext not in SOURCE_EXTS:
                plan.unplaced.append(f"{folder}/{name}")
                continue
            sub = place_source(folder, stem)
            if sub is None:
                plan.unplaced.append(f"{folder}/{name}")
            elif sub != KEEP:
                new_stem = FILE_RENAMES.get(f"{folder}/{stem}", stem)
                plan.moves[f"{folder}/{name}"] = f"{folder}/{sub}/{new_stem}{ext}"
        tests = f"tests/{folder}"
        for name in top_files(tests):
            stem, ext = split_name(name)
            if name in FOLDER_FILES:
                continue
            sub = place_test(folder, stem, ext) if ext in CPP_EXTS else None
            if sub is None:
                plan.unplaced.append(f"{tests}/{name}")
            elif sub != KEEP:
                plan.moves[f"{tests}/{name}"] = f"{tests}/{sub}/{name}"
    for forwarder, target in FORWARDERS.items():
        if os.path.isfile(os.path.join(ROOT, forwarder)) and is_forwarder(forwarder, target, plan.moves):
            plan.removals[forwarder] = target
    return plan


def is_forwarder(path, target, moves):
    """True when the header holds nothing but the include of `target` (and comments)."""
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        lines = [l.strip() for l in f if l.strip() and not l.strip().startswith("//")]
    return lines in (["#pragma once", f'#include "{t}"'] for t in (target, moves.get(target, target)))


def text_files():
    """Tracked and new text files of the tree, outside the shipped data."""
    names = git("ls-files", "-co", "--exclude-standard", "-z").split("\0")
    out = []
    for name in names:
        if not name or name.startswith(("data/", ".git")) or name == SELF:
            continue
        path = os.path.join(ROOT, name)
        if not os.path.isfile(path) or os.path.getsize(path) > 4 << 20:
            continue
        try:
            with open(path, encoding="utf-8") as f:
                f.read()
        except (UnicodeDecodeError, OSError):
            continue
        out.append(name)
    return out


INCLUDE = re.compile(r'^(\s*#\s*include\s+")([^"]+)(")', re.M)


def rewrite_includes(name, text, moves, removals, exists):
    """Rewrites the includes of file `name` (its path before the moves), keeping each one's form."""
    new_name = moves.get(name, name)
    here = os.path.dirname(name)

    def replace(m):
        inc = m.group(2)
        candidates = [("rel", os.path.normpath(os.path.join(here, inc))), ("root", os.path.normpath(inc))]
        if name.startswith("tests/"):
            candidates.append(("tests", os.path.normpath(os.path.join("tests", inc))))
        for form, target in candidates:
            if target in exists:
                break
        else:
            return m.group(0)
        target = removals.get(target, target)
        new_target = moves.get(target, target)
        if new_target == target and new_name == name and target not in removals.values():
            return m.group(0)
        if form == "rel" and target not in removals.values():
            new_dir = os.path.dirname(new_name)
            if os.path.dirname(new_target) == new_dir:
                result = os.path.basename(new_target)
            else:
                result = os.path.relpath(new_target, new_dir)
        elif form == "tests" and new_target.startswith("tests/"):
            result = new_target[len("tests/"):]
        else:
            result = new_target
        return m.group(1) + result + m.group(3)

    lines = text.split("\n")
    out = []
    i = 0
    while i < len(lines):
        if not INCLUDE.match(lines[i]):
            out.append(lines[i])
            i += 1
            continue
        j = i
        while j < len(lines) and INCLUDE.match(lines[j]):
            j += 1
        run = lines[i:j]
        out.extend(sort_run(name, run, [INCLUDE.sub(replace, line) for line in run]))
        i = j
    return "\n".join(out)


def sort_run(name, before, after):
    """Keeps a block of includes sorted when it was sorted: the new paths may order otherwise. A
    source's own header (the main include) stays first."""
    stem = os.path.splitext(os.path.basename(name))[0]
    mains = {stem + ".h", stem[: -len("Test")] + ".h" if stem.endswith("Test") else None}
    head = 0
    if name.endswith(".cpp") and os.path.basename(INCLUDE.match(before[0]).group(2)) in mains:
        head = 1

    def key(line):
        return INCLUDE.match(line).group(2)

    rest = before[head:]
    if [key(l) for l in rest] != sorted(key(l) for l in rest):
        return after
    return after[:head] + sorted(after[head:], key=key)


def path_regex(paths):
    alternatives = "|".join(re.escape(p) for p in sorted(paths, key=len, reverse=True))
    # A whole path: not the tail of a longer one, except after "${...}/" in CMake files.
    return re.compile(r"(?:(?<=\}/)|(?<![\w./-]))(" + alternatives + r")(?![\w/-]|\.\w)")


def rewrite_paths(name, text, moves, cmake_tables):
    if os.path.basename(name) == "CMakeLists.txt":
        table = cmake_tables.get(os.path.dirname(name))
        if table:
            text = path_regex(table).sub(lambda m: table[m.group(1)], text)
    if moves:
        text = path_regex(moves).sub(lambda m: moves[m.group(1)], text)
    return text


def cmake_tables_for(moves, cmake_files):
    tables = {}
    for cm in cmake_files:
        d = os.path.dirname(cm)
        table = {}
        for old, new in moves.items():
            if d and old.startswith(d + "/"):
                table[os.path.relpath(old, d)] = os.path.relpath(new, d)
        if table:
            tables[d] = table
    return tables


# The identifier renames, after the includes are rewritten (so they key on the new header paths).
def rename_identifiers(name, text):
    if not name.endswith(CPP_EXTS + (".md",)):
        return text
    text = re.sub(r"(?<![\w:])game::OrvanAdManager\b", "game::AdRulesDoor", text)
    text = re.sub(r"(?<![\w:])OrvanAdManager::(isFirst|bannerDisabledCount)\b", r"AdRulesDoor::\1", text)
    if f'"{FOUNDATION_AD_DOOR}"' in text and f'"{FORMATS_AD_MANAGER}"' not in text:
        text = re.sub(r"(?<![\w:])OrvanAdManager::DisableBanner\b", "AdRulesDoor::DisableBanner", text)
    if name == FOUNDATION_AD_DOOR:
        text = re.sub(r"\bstruct OrvanAdManager\b", "struct AdRulesDoor", text)
    if name == "docs/seams.md":
        text = text.replace("`OrvanAdManager.h` (`WindowUIManager.cpp`", "`AdRulesDoor.h` (`WindowUIManager.cpp`")
    return text


def readme_rows(text):
    notes = []
    for folder, rows in README_ROWS.items():
        new = "\n".join(f"| `{path}` | {what} |" for path, what in rows)
        if f"| `{rows[1][0]}` |" in text:
            continue  # already split
        match = re.search(r"^\| `" + re.escape(folder) + r"/` \|.*\|$", text, re.M)
        if match is None:
            notes.append(f"README: no layout row for {folder}/; paste its rows from --rows")
            continue
        if hashlib.sha1(match.group(0).encode()).hexdigest() == README_OLD_ROWS[folder]:
            text = text[: match.start()] + new + text[match.end():]
        else:
            sub_rows = new.split("\n", 1)[1]
            text = text[: match.end()] + "\n" + sub_rows + text[match.end():]
            notes.append(f"README: the row of {folder}/ changed since the new rows were written: it is kept, "
                         f"with the new rows under it; merge its new text into them by hand")
    return text, notes


def rows_file():
    out = []
    for rows in README_ROWS.values():
        out.extend(f"| `{path}` | {what} |" for path, what in rows)
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dry-run", action="store_true", help="print the plan and change nothing")
    parser.add_argument("--rows", action="store_true", help="print the README layout rows of the new folders")
    args = parser.parse_args()
    if args.rows:
        sys.stdout.write(rows_file())
        return 0

    plan = make_plan()
    if plan.unplaced:
        print("split-folders: these files have no sub-folder; add them to a table in scripts/split-folders.py:")
        for name in plan.unplaced:
            print(f"  {name}")
        return 1

    counts = {}
    for new in plan.moves.values():
        counts[os.path.dirname(new)] = counts.get(os.path.dirname(new), 0) + 1
    if args.dry_run:
        for old, new in sorted(plan.moves.items()):
            print(f"move {old} -> {new}")
        for forwarder, target in plan.removals.items():
            print(f"remove {forwarder} (its includes name {target})")
        for folder in sorted(counts):
            print(f"{counts[folder]:4d} files into {folder}/")
        for folder in TABLES:
            print(f"{len(top_files(folder)):4d} files now at the top of {folder}/")
        if not plan.moves and not plan.removals:
            print("nothing to move")
        return 0
    if not plan.moves and not plan.removals:
        print("split-folders: nothing to move")
        return 0

    files = text_files()
    exists = set(files)
    notes = []
    cmake_tables = cmake_tables_for(plan.moves, [f for f in files if os.path.basename(f) == "CMakeLists.txt"])
    contents = {}
    for name in files:
        with open(os.path.join(ROOT, name), encoding="utf-8") as f:
            old = f.read()
        text = old
        if name.endswith(CPP_EXTS):
            text = rewrite_includes(name, text, plan.moves, plan.removals, exists)
        text = rewrite_paths(name, text, plan.moves, cmake_tables)
        if name == "README.md":
            text, notes = readme_rows(text)
        contents[name] = (old, text)

    tracked = set(git("ls-files", "-z").split("\0"))
    for old, new in sorted(plan.moves.items()):
        os.makedirs(os.path.dirname(os.path.join(ROOT, new)), exist_ok=True)
        if old in tracked:
            git("mv", old, new)
        else:
            os.rename(os.path.join(ROOT, old), os.path.join(ROOT, new))
    for forwarder in plan.removals:
        git("rm", "-q", "-f", forwarder)

    changed = 0
    for name, (old, text) in contents.items():
        if name in plan.removals:
            continue
        new_name = plan.moves.get(name, name)
        text = rename_identifiers(new_name, text)
        if text != old:
            with open(os.path.join(ROOT, new_name), "w", encoding="utf-8") as f:
                f.write(text)
            changed += 1
    print(f"split-folders: moved {len(plan.moves)} files, removed {len(plan.removals)}, rewrote {changed}")
    for note in notes:
        print(note)
    for folder in sorted(counts):
        print(f"{counts[folder]:4d} files into {folder}/")
    return 0


if __name__ == "__main__":
    sys.exit(main())
