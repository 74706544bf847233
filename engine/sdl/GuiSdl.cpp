#include "engine/sdl/GuiSdl.h"

#include "engine/platform/SystemInfo.h"
#include "engine/ui/Gui.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <string>

namespace engine::sdl {

namespace {

GuiSdl* g_owner = nullptr;

} // namespace

GuiSdl::GuiSdl(SDL_Renderer* renderer, SDL_Window* window) : m_renderer(renderer), m_window(window) {
    // The renderer drawing the frames is the device's graphics as far as the game can tell.
    SDL_RendererInfo info{};
    if (renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr) {
        SystemInfo::SetGraphicsDevice(std::string("SDL ") + info.name + " renderer", info.name);
    }
}

GuiSdl::~GuiSdl() { Unbind(); }

bool GuiSdl::Bind() {
    if (g_owner != nullptr && g_owner != this) {
        return false;
    }
    if (Gui::DrawData() == nullptr) {
        return false; // no pass yet
    }
    if (m_bound && m_generation != Gui::ContextGeneration()) {
        m_bound = false; // the context went, and the backends' data with it
        g_owner = nullptr;
    }
    if (!m_bound) {
        Gui::EnsureContext();
        if (ImGui::GetIO().BackendRendererUserData != nullptr || !ImGui_ImplSDLRenderer_Init(m_renderer)) {
            return false;
        }
        if (m_window != nullptr) {
            // The platform backend would put its own clipboard in; the interface keeps engine::Clipboard's
            // (the window installs SDL's there).
            ImGuiIO& io = ImGui::GetIO();
            const auto set = io.SetClipboardTextFn;
            const auto get = io.GetClipboardTextFn;
            ImGui_ImplSDL2_InitForSDLRenderer(m_window);
            io.SetClipboardTextFn = set;
            io.GetClipboardTextFn = get;
        }
        m_bound = true;
        m_generation = Gui::ContextGeneration();
        g_owner = this;
    }
    Gui::EnsureContext();
    return true;
}

void GuiSdl::Unbind() {
    if (!m_bound) {
        return;
    }
    if (m_generation == Gui::ContextGeneration()) {
        Gui::EnsureContext();
        ImGui_ImplSDLRenderer_Shutdown();
        if (m_window != nullptr) {
            ImGui_ImplSDL2_Shutdown();
        }
    }
    m_bound = false;
    g_owner = nullptr;
}

void GuiSdl::Render() {
    if (!Bind()) {
        return;
    }
    ImGui_ImplSDLRenderer_NewFrame(); // uploads the fonts once
    ImDrawData* data = Gui::DrawData();
    const ImTextureID fonts = ImGui::GetIO().Fonts->TexID;
    // A pass drawn before the fonts were uploaded names no texture.
    for (int n = 0; n < data->CmdListsCount; ++n) {
        for (ImDrawCmd& cmd : data->CmdLists[n]->CmdBuffer) {
            if (cmd.TextureId == nullptr) {
                cmd.TextureId = fonts;
            }
        }
    }
    ImGui_ImplSDLRenderer_RenderDrawData(data);
}

bool GuiSdl::TakesText() const {
    if (!m_bound || m_generation != Gui::ContextGeneration()) {
        return false;
    }
    Gui::EnsureContext();
    return ImGui::GetIO().WantTextInput;
}

void GuiSdl::ProcessEvent(const SDL_Event& event) {
    if (!m_bound || m_window == nullptr || m_generation != Gui::ContextGeneration()) {
        return;
    }
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        Gui::EnsureContext();
        ImGui_ImplSDL2_ProcessEvent(&event);
        break;
    default: break;
    }
}

} // namespace engine::sdl
