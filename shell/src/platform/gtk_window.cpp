// The window on GTK 3 and WebKitGTK 4.1.
//
// Everything here runs on the GTK main thread except EventChannel::emit and
// the answers of commands, which come from the command thread and the MIDI
// receive thread: they only post a script to the main loop (g_idle_add) and
// return, so neither ever waits for the page.
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <utility>

#include "shell/src/platform/window.hpp"

namespace shell::platform {

// The live web view, or none once the window is gone. Read and written only
// on the main thread.
struct EventChannel::Target {
  // Null until build() sets it and again after on_destroy(). It holds no reference of its own; the
  // window's container keeps the view alive.
  WebKitWebView* view = nullptr;
};

namespace {

// Page scripts are given JSON as JavaScript literals; text that is not valid
// UTF-8 (an operating system's message, say) is repaired, not refused.
std::string literal(const Json& value) { return value.dump(-1, ' ', true, Json::error_handler_t::replace); }

// One script on its way to the main loop. The shared target lets it outlive both the window and
// the channel.
struct Posted {
  std::shared_ptr<EventChannel::Target> target;
  std::string script;
};

// The view is checked when the script runs, not when it was posted, because the window may have
// closed in between. G_SOURCE_REMOVE makes this a single run, after which GLib calls the deleter
// given in post_script().
gboolean run_posted(gpointer data) {
  const auto* posted = static_cast<Posted*>(data);
  if (posted->target->view != nullptr) {
    webkit_web_view_evaluate_javascript(posted->target->view, posted->script.c_str(),
                                        static_cast<gssize>(posted->script.size()), nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
  }
  return G_SOURCE_REMOVE;
}

// May be called from other threads, since g_idle_add_full locks the main context itself. All
// scripts share one priority, so they run in the order they were posted; G_PRIORITY_DEFAULT also
// puts them ahead of GTK's redraws.
void post_script(std::shared_ptr<EventChannel::Target> target, std::string script) {
  g_idle_add_full(G_PRIORITY_DEFAULT, run_posted, new Posted{std::move(target), std::move(script)},
                  [](gpointer data) { delete static_cast<Posted*>(data); });
}

// Settles the page's call `id`: a refusal "no file name" for call 7 becomes answer(7,false,"no
// file name"). The && guard makes the script do nothing on a page where the bridge object is
// absent.
void post_answer(const std::shared_ptr<EventChannel::Target>& target, std::int64_t id, const Result<Json>& result) {
  const std::string ok = result.ok() ? "true" : "false";
  const std::string value = result.ok() ? literal(result.value()) : literal(Json(result.error()));
  post_script(target, "window.__toneloomNative&&window.__toneloomNative.answer(" + std::to_string(id) + "," + ok +
                          "," + value + ")");
}

// The embedded files under the internal scheme, each answer with the policy.
void serve_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto* site = static_cast<const EmbeddedTable*>(data);
  const char* path = webkit_uri_scheme_request_get_path(request);
  // A request without a path is looked up as "/", which leads to the start page when the table has
  // no such entry.
  auto served = serve(*site, path != nullptr ? path : "/");
  if (!served) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "this program holds no such file");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  // g_bytes_new copies the body, so WebKit can go on reading the stream after `served` is gone at
  // the end of this function.
  GBytes* bytes = g_bytes_new(served->body.data(), served->body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(served->body.size()));
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, served->content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Security-Policy", kContentSecurityPolicy);
  soup_message_headers_append(headers, "Content-Type", served->content_type.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  // The request holds its own references by now; these calls give up only the ones created here.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

std::string origin_of(const std::string& address) {
  const auto scheme_end = address.find("://");
  if (scheme_end == std::string::npos) return address;
  const auto path_start = address.find('/', scheme_end + 3);
  return path_start == std::string::npos ? address : address.substr(0, path_start);
}

// The order of use is constructor, build(), then run(). The GTK signals hold a raw pointer to this
// object, so it must not move and must outlive its widgets; the destructor sees to that by
// destroying the window first.
class ShellWindow final : public Window {
 public:
  ShellWindow(const WindowOptions& options, const EventChannel& events, Dispatch dispatch)
      : options_(options), target_(events.target()), dispatch_(std::move(dispatch)) {
    // The one origin whose pages may be navigated to and may send messages; see on_decide_policy()
    // and from_our_page().
    origin_ = options.dev_address ? origin_of(*options.dev_address) : std::string(kScheme) + "://localhost";
  }

  ~ShellWindow() override {
    // on_destroy() runs inside this call, while the members still exist, and clears the shared
    // target, so answers that arrive later are dropped.
    if (window_ != nullptr) gtk_widget_destroy(window_);
  }

  // Creates the view and its window and starts loading the page. False means that one of the two
  // could not be created, and the object is then of no use.
  bool build() {
    WebKitWebContext* context = webkit_web_context_get_default();
    static bool scheme_registered = false;  // a scheme can be registered once per process
    if (!scheme_registered) {
      // The handler keeps this table pointer for the life of the context, so the table must live
      // as long. Later windows are served from the table of the first one.
      webkit_web_context_register_uri_scheme(context, kScheme, serve_request, const_cast<EmbeddedTable*>(options_.site),
                                             nullptr);
      WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
      // Secure, so that 'self' in the policy and the page's secure-context
      // features hold for the embedded files.
      webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
      webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
      scheme_registered = true;
    }

    WebKitUserContentManager* manager = webkit_user_content_manager_new();
    // The name here and the detail after "::" in the signal below must be the same, or messages
    // from the page never reach on_message().
    webkit_user_content_manager_register_script_message_handler(manager, "toneloom");
    g_signal_connect(manager, "script-message-received::toneloom", G_CALLBACK(&ShellWindow::on_message), this);
    // Injected at document start, the bridge is there before the page's own scripts run. Only the
    // top frame gets it.
    WebKitUserScript* bridge = webkit_user_script_new(kBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, bridge);
    webkit_user_script_unref(bridge);

    // The manager can be given to a view only at construction, hence g_object_new with properties.
    // The view takes its own reference, so ours is dropped right after.
    view_ = WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", manager, nullptr));
    g_object_unref(manager);
    if (view_ == nullptr) return false;
    WebKitSettings* settings = webkit_web_view_get_settings(view_);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, options_.console_to_stdout);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(&ShellWindow::on_decide_policy), this);
    g_signal_connect(view_, "create", G_CALLBACK(&ShellWindow::on_create), this);

    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    if (window_ == nullptr) return false;
    const WindowConfig& config = *options_.config;
    gtk_widget_set_name(window_, config.label);
    gtk_window_set_title(GTK_WINDOW(window_), config.title);
    gtk_window_set_default_size(GTK_WINDOW(window_), config.width, config.height);
    GdkGeometry smallest{};
    smallest.min_width = config.min_width;
    smallest.min_height = config.min_height;
    gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &smallest, GDK_HINT_MIN_SIZE);
    gtk_window_set_resizable(GTK_WINDOW(window_), TRUE);
    // The container takes over the view's floating reference; from here on the view lives and dies
    // with the window.
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    g_signal_connect(window_, "destroy", G_CALLBACK(&ShellWindow::on_destroy), this);
    g_signal_connect(window_, "delete-event", G_CALLBACK(&ShellWindow::on_delete), this);
    g_signal_connect(view_, "close", G_CALLBACK(&ShellWindow::on_page_closed), this);

    // Scripts that run before this point find no view and are dropped.
    target_->view = view_;
    gtk_widget_show_all(window_);
    // The host "localhost" has to agree with the one in origin_, or on_decide_policy() would turn
    // away the very first load.
    const std::string start =
        options_.dev_address ? *options_.dev_address : std::string(kScheme) + "://localhost/" + config.start_page;
    webkit_web_view_load_uri(view_, start.c_str());
    return true;
  }

  void run() override {
    // The window may already be gone; entering the loop then would block, as no destroy signal
    // would be left to end it.
    if (window_ == nullptr) return;
    // Asked to stop by the system, the program ends as when its window is
    // closed, so its MIDI ports are closed properly rather than left behind.
    const guint term = g_unix_signal_add(SIGTERM, &ShellWindow::on_stop_signal, this);
    const guint interrupt = g_unix_signal_add(SIGINT, &ShellWindow::on_stop_signal, this);
    // Blocks until on_destroy() calls gtk_main_quit().
    gtk_main();
    // The signal sources still exist here because on_stop_signal() returns G_SOURCE_CONTINUE;
    // removing a source that had already ended would make GLib complain.
    g_source_remove(term);
    g_source_remove(interrupt);
  }

  // Ends at once without asking the page, unlike close(), so a leave-page question does not come
  // up.
  void quit() override {
    if (window_ != nullptr) gtk_widget_destroy(window_);
  }

  // Takes the same path as the user's close button: the delete-event reaches on_delete(), and the
  // page may keep the window open.
  void close() override {
    if (window_ != nullptr) gtk_window_close(GTK_WINDOW(window_));
  }

  Geometry geometry() const override {
    int width = 0, height = 0;
    // This is the default size set in build(), not the size after the user has resized the window.
    // Without a window, width and height stay 0.
    if (window_ != nullptr) gtk_window_get_default_size(GTK_WINDOW(window_), &width, &height);
    return {width, height, options_.config->min_width, options_.config->min_height};
  }

 private:
  // Judges by the address the view shows at the moment the message is handled; a view without an
  // address does not pass.
  bool from_our_page() const {
    const char* address = view_ != nullptr ? webkit_web_view_get_uri(view_) : nullptr;
    return address != nullptr && origin_of(address) == origin_;
  }

  // GLib calls this from the main loop and not inside the signal handler itself, so GTK functions
  // may be used here.
  static gboolean on_stop_signal(gpointer self_data) {
    static_cast<ShellWindow*>(self_data)->quit();
    return G_SOURCE_CONTINUE;
  }

  // Every way of closing ends here. The target is cleared so that scripts still queued find no
  // view, and the pointers so that later calls on this object do nothing.
  static void on_destroy(GtkWidget*, gpointer self_data) {
    auto* self = static_cast<ShellWindow*>(self_data);
    self->target_->view = nullptr;
    self->view_ = nullptr;
    self->window_ = nullptr;
    // Without a running loop, as when the window is destroyed before run() or by the destructor,
    // there is nothing to quit.
    if (gtk_main_level() > 0) gtk_main_quit();
  }

  // Closing the window asks the page first, so that its own leave-page
  // question comes up while there are unsaved changes; a page that no longer
  // answers is not waited for.
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self_data) {
    auto* self = static_cast<ShellWindow*>(self_data);
    // FALSE lets GTK go on and destroy the window.
    if (self->view_ == nullptr || !webkit_web_view_get_is_web_process_responsive(self->view_)) return FALSE;
    // If the page agrees, WebKit emits "close" and on_page_closed() destroys the window. TRUE
    // keeps it open until then.
    webkit_web_view_try_close(self->view_);
    return TRUE;
  }

  static void on_page_closed(WebKitWebView*, gpointer self_data) {
    auto* self = static_cast<ShellWindow*>(self_data);
    if (self->window_ != nullptr) gtk_widget_destroy(self->window_);
  }

  // The window never leaves its own pages: links to the web go through
  // open_url, and nothing opens a second window.
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self_data) {
    auto* self = static_cast<ShellWindow*>(self_data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
      WebKitNavigationAction* action =
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const char* address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      // Compares whole origins, so another port on the same host is turned away too. Decisions not
      // handled here return FALSE and get WebKit's default.
      if (address == nullptr || origin_of(address) != self->origin_) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
      }
    }
    return FALSE;
  }

  // A null answer means no new view, so a script's request for a second window comes to nothing.
  static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

  // Takes one JSON text such as {"id":7,"kind":"invoke","name":"x","args":{}}. Without a
  // whole-number id there is no call to answer, so such a message is dropped silently; from there
  // on every branch leads to an answer or hands the id on.
  static void on_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self_data) {
    auto* self = static_cast<ShellWindow*>(self_data);
    if (!self->from_our_page()) return;
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!jsc_value_is_string(value)) return;
    char* text = jsc_value_to_string(value);
    // With exceptions switched off, broken JSON gives a discarded value, which is not an object
    // and so is dropped by the check below.
    const Json message = Json::parse(text, nullptr, false);
    g_free(text);
    if (!message.is_object() || !message.contains("id") || !message["id"].is_number_integer()) return;
    const auto id = message["id"].get<std::int64_t>();
    const std::string kind = message.contains("kind") && message["kind"].is_string() ? message["kind"].get<std::string>() : "";
    const Json args = message.contains("args") ? message["args"] : Json::object();
    if (kind == "invoke" && message.contains("name") && message["name"].is_string()) {
      self->dispatch_(message["name"].get<std::string>(), args,
                      [target = self->target_, id](Result<Json> result) { post_answer(target, id, result); });
    } else if (kind == "save") {
      self->save_dialog(id, args);
    } else {
      // An "invoke" without a text name lands here as well, so the page's call is refused instead
      // of waiting forever.
      post_answer(self->target_, id, Refusal{"the shell does not know that call"});
    }
  }

  // What the save dialog needs to answer its call later, kept apart from the window object.
  struct SaveCall {
    std::shared_ptr<EventChannel::Target> target;
    std::int64_t id;
  };

  // Shows the dialog and returns at once; on_save_response() answers the call when the user is
  // done. Missing or mistyped options are skipped or read as empty text, not refused.
  void save_dialog(std::int64_t id, const Json& options) {
    const auto text = [&](const char* key) {
      return options.is_object() && options.contains(key) && options[key].is_string() ? options[key].get<std::string>()
                                                                                      : std::string();
    };
    GtkFileChooserNative* chooser = gtk_file_chooser_native_new(text("title").c_str(), GTK_WINDOW(window_),
                                                                GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
    GtkFileChooser* files = GTK_FILE_CHOOSER(chooser);
    gtk_file_chooser_set_do_overwrite_confirmation(files, TRUE);
    // "/home/u/Documents/a.kjubackup" opens the folder "/home/u/Documents" with the name
    // "a.kjubackup" filled in. If that folder does not exist, only the name is proposed.
    const std::filesystem::path suggested = text("defaultPath");
    if (!suggested.empty()) {
      std::error_code ignored;
      if (suggested.has_parent_path() && std::filesystem::is_directory(suggested.parent_path(), ignored)) {
        gtk_file_chooser_set_current_folder(files, suggested.parent_path().c_str());
      }
      if (suggested.has_filename()) gtk_file_chooser_set_current_name(files, suggested.filename().c_str());
    }
    if (options.is_object() && options.contains("filters") && options["filters"].is_array()) {
      for (const Json& filter : options["filters"]) {
        if (!filter.is_object()) continue;
        GtkFileFilter* kind = gtk_file_filter_new();
        if (filter.contains("name") && filter["name"].is_string()) {
          gtk_file_filter_set_name(kind, filter["name"].get<std::string>().c_str());
        }
        if (filter.contains("extensions") && filter["extensions"].is_array()) {
          for (const Json& ending : filter["extensions"]) {
            // Endings come without a dot: "kjubackup" becomes the pattern "*.kjubackup".
            if (ending.is_string()) gtk_file_filter_add_pattern(kind, ("*." + ending.get<std::string>()).c_str());
          }
        }
        gtk_file_chooser_add_filter(files, kind);  // takes the filter
      }
    }
    // The SaveCall belongs to the signal connection, whose closing function deletes it when the
    // handler is disconnected.
    g_signal_connect_data(chooser, "response", G_CALLBACK(&ShellWindow::on_save_response),
                          new SaveCall{target_, id}, [](gpointer data, GClosure*) { delete static_cast<SaveCall*>(data); },
                          GConnectFlags(0));
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
  }

  // Answers with the chosen path, or with null when the user cancels or the choice has no local
  // path. Nothing is written to disk here.
  static void on_save_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    const auto* call = static_cast<SaveCall*>(data);
    Json chosen = nullptr;
    if (response == GTK_RESPONSE_ACCEPT) {
      if (char* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
        chosen = name;
        g_free(name);
      }
    }
    // Must come before the unref below, since `call` is deleted together with the dialog.
    post_answer(call->target, call->id, chosen);
    g_object_unref(dialog);  // also drops the SaveCall with the handler
  }

  // A copy, but its config and site are pointers, and what they point to must outlive the window.
  WindowOptions options_;
  std::shared_ptr<EventChannel::Target> target_;
  Dispatch dispatch_;
  std::string origin_;
  // Both this and view_ are null before build() and after on_destroy(), which is why the methods
  // test them before use.
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
};

}  // namespace

// Has to succeed before a window is opened. GTK takes the flags it knows out of argc and argv, and
// a display that cannot be opened gives false instead of ending the program.
bool start_toolkit(int* argc, char*** argv) {
  // The desktop matches the window to the program by this name.
  g_set_prgname(kApplicationId);
  return gtk_init_check(argc, argv) != FALSE;
}

// The target starts without a view, so events can be sent before a window exists; they are dropped
// if they run before build() fills it in.
EventChannel::EventChannel() : target_(std::make_shared<Target>()) {}
EventChannel::~EventChannel() = default;

void EventChannel::emit(const std::string& event, const Json& payload) const {
  // An event that cannot be delivered is dropped without a word.
  try {
    // The event name goes through literal() too, so quotes in it cannot break the script.
    post_script(target_, "window.__toneloomNative&&window.__toneloomNative.emit(" + literal(Json(event)) + "," +
                             literal(payload) + ")");
  } catch (...) {
  }
}

// When build() fails, the unique_ptr destroys the unfinished window, and the caller gets null.
std::unique_ptr<Window> Window::open(const WindowOptions& options, const EventChannel& events, Dispatch dispatch) {
  auto window = std::make_unique<ShellWindow>(options, events, std::move(dispatch));
  if (!window->build()) return nullptr;
  return window;
}

}  // namespace shell::platform
