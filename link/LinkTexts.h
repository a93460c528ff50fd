#pragma once
// Status-bar texts of the link (panel 0), chosen by text rule B.
#include "store/Common.h"

inline constexpr BiText TEXT_RESOLVING{"網址解析中...", "网址解析中..."};
inline constexpr BiText TEXT_RESOLVE_FAILED{"解析有誤,請檢查線路.", "解析有误,请检查线路."};
inline constexpr BiText TEXT_CONNECTING{"網路連結中...", "网路连结中..."};
inline constexpr BiText TEXT_CONNECTED{"已與服務器連結.", "已与服务器连结."};
inline constexpr BiText TEXT_LINK_FAILED{"連結有誤,重試中...", "连结有误,重试中..."};
inline constexpr BiText TEXT_OFFLINE{"已離線.", "已离线."};
// The server's own wording, first character included.
inline constexpr BiText TEXT_SERVER_CLOSED{"侍服器已終止連線...", "侍服器已终止连线..."};
