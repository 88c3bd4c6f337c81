// Exit 0 when a compositing manager runs on $DISPLAY (it holds the
// _NET_WM_CM_S<screen> selection), 1 when none does, 2 without a display:
// x_privat.sh waits on it instead of guessing how long xcompmgr needs.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <xcb/xcb.h>

int main()
{
    int ecran = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &ecran);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "compozitor-activ: no display\n");
        return 2;
    }
    const std::string nume = "_NET_WM_CM_S" + std::to_string(ecran);
    xcb_intern_atom_reply_t *a = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, uint16_t(nume.size()), nume.c_str()), nullptr);
    bool da = false;
    if (a) {
        xcb_get_selection_owner_reply_t *r
            = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, a->atom), nullptr);
        da = r && r->owner != XCB_NONE;
        std::free(r);
        std::free(a);
    }
    xcb_disconnect(c);
    return da ? 0 : 1;
}
