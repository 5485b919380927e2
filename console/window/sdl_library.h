// SDL2, opened at run time: the window presentation's calls into it go through this
// table, so that a program that never opens a window never loads SDL and the ~50
// libraries it brings (sound, X11, D-Bus...). SDL's headers still give the types.
#pragma once

#include <SDL.h>

struct SDL_SysWMinfo;  // SDL_syswm.h, which brings Xlib's macros, only where it is used

namespace console {

struct SdlLibrary {
  decltype(&SDL_SetHint) set_hint = nullptr;
  decltype(&SDL_SetHintWithPriority) set_hint_with_priority = nullptr;
  decltype(&SDL_Init) init = nullptr;
  decltype(&SDL_Quit) quit = nullptr;
  decltype(&SDL_GetError) get_error = nullptr;
  decltype(&SDL_RegisterEvents) register_events = nullptr;
  decltype(&SDL_PushEvent) push_event = nullptr;
  decltype(&SDL_WaitEvent) wait_event = nullptr;
  decltype(&SDL_PollEvent) poll_event = nullptr;
  decltype(&SDL_WaitEventTimeout) wait_event_timeout = nullptr;
  decltype(&SDL_GetTicks) get_ticks = nullptr;
  decltype(&SDL_Delay) delay = nullptr;
  decltype(&SDL_StartTextInput) start_text_input = nullptr;
  decltype(&SDL_CreateWindow) create_window = nullptr;
  decltype(&SDL_DestroyWindow) destroy_window = nullptr;
  SDL_bool (*get_window_wm_info)(SDL_Window* window, SDL_SysWMinfo* info) = nullptr;
  decltype(&SDL_CreateRenderer) create_renderer = nullptr;
  decltype(&SDL_DestroyRenderer) destroy_renderer = nullptr;
  decltype(&SDL_GetRendererOutputSize) get_renderer_output_size = nullptr;
  decltype(&SDL_RenderSetLogicalSize) render_set_logical_size = nullptr;
  decltype(&SDL_RenderSetIntegerScale) render_set_integer_scale = nullptr;
  decltype(&SDL_SetRenderDrawColor) set_render_draw_color = nullptr;
  decltype(&SDL_RenderClear) render_clear = nullptr;
  decltype(&SDL_RenderCopy) render_copy = nullptr;
  decltype(&SDL_RenderPresent) render_present = nullptr;
  decltype(&SDL_RenderFlush) render_flush = nullptr;
  decltype(&SDL_UpdateWindowSurfaceRects) update_window_surface_rects = nullptr;
  decltype(&SDL_CreateTexture) create_texture = nullptr;
  decltype(&SDL_DestroyTexture) destroy_texture = nullptr;
  decltype(&SDL_SetTextureScaleMode) set_texture_scale_mode = nullptr;
  decltype(&SDL_UpdateTexture) update_texture = nullptr;
  decltype(&SDL_ShowMessageBox) show_message_box = nullptr;
  decltype(&SDL_TLSCleanup) tls_cleanup = nullptr;

  // Main thread: opens libSDL2 and fills every pointer. False, quietly and with every
  // pointer left null, when the library or one of its functions is missing.
  bool load();
};

}  // namespace console
