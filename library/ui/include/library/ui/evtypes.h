#pragma once

// Alignment and caption placement of the layout builder, named as the window code names them.

enum TdxLayoutAlignVert { avTop, avCenter, avBottom, avClient };
enum TdxLayoutAlignHorz { ahLeft, ahCenter, ahRight, ahClient };
enum TdxCaptionLayout { clLeft, clTop, clRight, clBottom };

class TevLayOutControl;
class TevLayoutGroup;
class TevLayoutItem;
class TevAction;
class TevButton;
class TevPageControl;
class TevTabSheet;
