/* The settings dialog's resource and control ids, in the one form that the
   resource compiler (display/vrok.rc), the dialog's C++ (DemoWindowDialog.cpp)
   and the browser back end all read: plain C defines. The page's panel
   (platform/web/page/index.html) sends the same numbers; a test checks it
   against this file. */
#ifndef VROK_DISPLAY_SETTINGS_CONTROLS_H
#define VROK_DISPLAY_SETTINGS_CONTROLS_H

#define IDD_SETTINGS 101

#define IDC_DEPTH16 1004
#define IDC_DEPTH32 1005
#define IDC_MODE640 1006
#define IDC_MODE800 1007
#define IDC_MODE1024 1008
#define IDC_FULLSCREEN 1009

#endif
