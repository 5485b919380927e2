/*
 * Opens SDL2 with dlopen and looks up by name each function the table holds, so the program runs
 * without SDL installed until a window is wanted. The lookups fill a local table, which is copied
 * over the object only when all of them succeed; callers therefore need to test load's result, not
 * single pointers.
 */
#include "console/window/sdl_library.h"

#include <dlfcn.h>

namespace console {
namespace {

// A fixed name: what is loaded is up to the dynamic loader alone.
constexpr const char* SdlLibraryName = "libSDL2-2.0.so.0";

template <typename Function>
bool resolve(void* library, const char* name, Function& function) {
  // Function is deduced from the field passed in, and dlsym knows nothing of types: a name paired
  // with the wrong field may still compile and go wrong only when called.
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace

bool SdlLibrary::load() {
  // Once complete, never closed: SDL may leave threads and handlers behind after
  // SDL_Quit, and a program opens a window once or twice in its life.
  void* library = dlopen(SdlLibraryName, RTLD_NOW | RTLD_LOCAL);
  // RTLD_NOW binds at once, so a dependency or symbol that SDL itself lacks also ends here, not in
  // a later call.
  if (!library) return false;
  SdlLibrary table;
  // The first missing name stops the chain: without SDL_RenderFlush, for one, the names after it
  // are not looked up. A field added to the struct needs its line here, or it stays null while
  // load returns true.
  const bool complete =
      resolve(library, "SDL_SetHint", table.set_hint) &&
      resolve(library, "SDL_SetHintWithPriority", table.set_hint_with_priority) &&
      resolve(library, "SDL_Init", table.init) && resolve(library, "SDL_Quit", table.quit) &&
      resolve(library, "SDL_GetError", table.get_error) &&
      resolve(library, "SDL_RegisterEvents", table.register_events) &&
      resolve(library, "SDL_PushEvent", table.push_event) && resolve(library, "SDL_WaitEvent", table.wait_event) &&
      resolve(library, "SDL_PollEvent", table.poll_event) &&
      resolve(library, "SDL_WaitEventTimeout", table.wait_event_timeout) &&
      resolve(library, "SDL_GetTicks", table.get_ticks) && resolve(library, "SDL_Delay", table.delay) &&
      resolve(library, "SDL_StartTextInput", table.start_text_input) &&
      resolve(library, "SDL_CreateWindow", table.create_window) &&
      resolve(library, "SDL_DestroyWindow", table.destroy_window) &&
      resolve(library, "SDL_GetWindowWMInfo", table.get_window_wm_info) &&
      resolve(library, "SDL_CreateRenderer", table.create_renderer) &&
      resolve(library, "SDL_DestroyRenderer", table.destroy_renderer) &&
      resolve(library, "SDL_GetRendererOutputSize", table.get_renderer_output_size) &&
      resolve(library, "SDL_RenderSetLogicalSize", table.render_set_logical_size) &&
      resolve(library, "SDL_RenderSetIntegerScale", table.render_set_integer_scale) &&
      resolve(library, "SDL_SetRenderDrawColor", table.set_render_draw_color) &&
      resolve(library, "SDL_RenderClear", table.render_clear) &&
      resolve(library, "SDL_RenderCopy", table.render_copy) &&
      resolve(library, "SDL_RenderPresent", table.render_present) &&
      resolve(library, "SDL_RenderFlush", table.render_flush) &&
      resolve(library, "SDL_UpdateWindowSurfaceRects", table.update_window_surface_rects) &&
      resolve(library, "SDL_CreateTexture", table.create_texture) &&
      resolve(library, "SDL_DestroyTexture", table.destroy_texture) &&
      resolve(library, "SDL_SetTextureScaleMode", table.set_texture_scale_mode) &&
      resolve(library, "SDL_UpdateTexture", table.update_texture) &&
      resolve(library, "SDL_ShowMessageBox", table.show_message_box) &&
      resolve(library, "SDL_TLSCleanup", table.tls_cleanup);
  if (!complete) {
    // No SDL function has been called yet, so unloading leaves nothing running; the pointers
    // already found go with the local table.
    dlclose(library);
    return false;
  }
  *this = table;
  return true;
}

}  // namespace console
