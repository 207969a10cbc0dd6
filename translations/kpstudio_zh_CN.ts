<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>BlockTransform</name>
    <message>
        <source>This would need %1 tiles, but a KP file holds at most %2.</source>
        <translation>这需要 %1 个图块，但一个 KP 文件最多只能容纳 %2 个。</translation>
    </message>
    <message>
        <source>Flip and rotate</source>
        <translation>翻转和旋转</translation>
    </message>
</context>
<context>
    <name>RecentFiles</name>
    <message>
        <source>Clear recent files</source>
        <translation>清除最近的文件</translation>
    </message>
</context>
<context>
    <name>TerrainSizeDialog</name>
    <message>
        <source>Top left</source>
        <translation>左上</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>上</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>右上</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>中</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>左下</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>下</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>右下</translation>
    </message>
</context>
<context>
    <name>TilePaintTool</name>
    <message>
        <source>no tile</source>
        <translation>无图块</translation>
    </message>
    <message>
        <source>tile %1</source>
        <translation>图块 %1</translation>
    </message>
    <message>
        <source>Painting cells with %1 on the top layer</source>
        <translation>用%1绘制上空层方块</translation>
    </message>
    <message>
        <source>Painting cells with %1 on the ground layer</source>
        <translation>用%1绘制地面层方块</translation>
    </message>
    <message>
        <source>tiles %1</source>
        <translation>图块 %1</translation>
    </message>
</context>
<context>
    <name>WindowCaption</name>
    <message>
        <source>%1[*] - KP Studio</source>
        <translation>%1[*] - KP Studio</translation>
    </message>
    <message>
        <source>Untitled[*] - KP Studio</source>
        <translation>未命名[*] - KP Studio</translation>
    </message>
    <message>
        <source>KP Studio</source>
        <translation>KP Studio</translation>
    </message>
</context>
<context>
    <name>kp::AttrFrame</name>
    <message>
        <source>Attributes</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Mark odd attributes</source>
        <translation>标出异常属性</translation>
    </message>
</context>
<context>
    <name>kp::BitmapImport</name>
    <message>
        <source>256 colors bitmap found. Use this BMP&apos;s palette for this KP?</source>
        <translation>发现256色位图。此KP使用这个BMP的调色板吗？</translation>
    </message>
    <message>
        <source>Palette</source>
        <translation>调色板</translation>
    </message>
    <message>
        <source>Use KKND2&apos;s official palette for this KP?</source>
        <translation>此KP使用KKND2的官方调色板吗？</translation>
    </message>
    <message>
        <source>We will use the default palette.</source>
        <translation>将使用默认调色板。</translation>
    </message>
    <message>
        <source>Adding tiles %1/%2</source>
        <translation>正在添加图块 %1/%2</translation>
    </message>
    <message>
        <source>Analyzing file</source>
        <translation>正在分析文件</translation>
    </message>
    <message>
        <source>The picture needs %1 tiles, but the KP file has room for only %2 more (it can hold 32768).</source>
        <translation>图片需要%1个图块，但KP文件只能再容纳%2个（最多32768个）。</translation>
    </message>
    <message>
        <source>Add tiles</source>
        <translation>添加图块</translation>
    </message>
</context>
<context>
    <name>kp::BlockEditFrame</name>
    <message>
        <source>选择方块</source>
        <translation>选择方块</translation>
    </message>
    <message>
        <source>逐方块选取</source>
        <translation>逐方块选取</translation>
    </message>
    <message>
        <source>并集框选</source>
        <translation>并集框选</translation>
    </message>
    <message>
        <source>异或(Xor)框选</source>
        <translation>异或(Xor)框选</translation>
    </message>
    <message>
        <source>从选区中除去</source>
        <translation>从选区中除去</translation>
    </message>
    <message>
        <source>框选已选部分</source>
        <translation>框选已选部分</translation>
    </message>
    <message>
        <source>Edit Blocks</source>
        <translation>编辑方块</translation>
    </message>
    <message>
        <source>Terran Type</source>
        <translation>地形类型</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>取消选择</translation>
    </message>
    <message>
        <source>删除选中的方块</source>
        <translation>删除选中的方块</translation>
    </message>
    <message>
        <source>交换上空曾和地面层</source>
        <translation>交换上空层和地面层</translation>
    </message>
    <message>
        <source>转存为新地形块</source>
        <translation>转存为新地形块</translation>
    </message>
    <message>
        <source>把选中部分地面层保存为BMP位图</source>
        <translation>把选中部分地面层保存为BMP位图</translation>
    </message>
    <message>
        <source>把选中部分上空层保存为BMP位图</source>
        <translation>把选中部分上空层保存为BMP位图</translation>
    </message>
    <message>
        <source>操作的时候去掉边框</source>
        <translation>操作的时候去掉边框</translation>
    </message>
    <message>
        <source>Cut off border</source>
        <translation>去掉边框</translation>
    </message>
    <message>
        <source>Share equal tiles</source>
        <translation>共用相同的图块</translation>
    </message>
    <message>
        <source>Tiles</source>
        <translation>图块</translation>
    </message>
    <message>
        <source>Replace the selected cells&apos; ground layer from a picture</source>
        <translation>用图片替换选中方块的地面层</translation>
    </message>
    <message>
        <source>Replace the selected cells&apos; top layer from a picture</source>
        <translation>用图片替换选中方块的上空层</translation>
    </message>
    <message>
        <source>Flip horizontally (X)</source>
        <translation>水平翻转 (X)</translation>
    </message>
    <message>
        <source>Flip vertically (Y)</source>
        <translation>垂直翻转 (Y)</translation>
    </message>
    <message>
        <source>Rotate clockwise (Z)</source>
        <translation>顺时针旋转 (Z)</translation>
    </message>
    <message>
        <source>Rotate counter-clockwise (Shift+Z)</source>
        <translation>逆时针旋转 (Shift+Z)</translation>
    </message>
    <message>
        <source>Terrain size...</source>
        <translation>地形大小...</translation>
    </message>
    <message>
        <source>Terrain size... (Ctrl+R)</source>
        <translation>地形大小... (Ctrl+R)</translation>
    </message>
</context>
<context>
    <name>kp::CanvasStatus</name>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Cell %1, %2  Pixel %3, %4  Ground %5  Top %6  Attribute %7</source>
        <translation>方块 %1, %2  像素 %3, %4  地面 %5  上空 %6  属性 %7</translation>
    </message>
    <message>
        <source>1 cell selected</source>
        <translation>选中1个方块</translation>
    </message>
    <message>
        <source>%1 cells selected</source>
        <translation>选中%1个方块</translation>
    </message>
    <message>
        <source>  Band %1 x %2</source>
        <translation>  框选 %1 x %2</translation>
    </message>
</context>
<context>
    <name>kp::CanvasView</name>
    <message>
        <source>KKND2的声音</source>
        <translation>KKND2的声音</translation>
    </message>
</context>
<context>
    <name>kp::ColourSwatch</name>
    <message>
        <source>Secondary color</source>
        <translation>第二颜色</translation>
    </message>
    <message>
        <source>Draw color</source>
        <translation>绘图颜色</translation>
    </message>
</context>
<context>
    <name>kp::EditTerranFrame</name>
    <message>
        <source>Get color</source>
        <translation>取色</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>铅笔</translation>
    </message>
    <message>
        <source>Brush</source>
        <translation>刷子</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>直线</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>Oval</source>
        <translation>椭圆</translation>
    </message>
    <message>
        <source>Flood fill</source>
        <translation>填充颜色</translation>
    </message>
    <message>
        <source>Edit terran</source>
        <translation>编辑地形</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>填充</translation>
    </message>
    <message>
        <source>Fill shapes</source>
        <translation>填充图形</translation>
    </message>
    <message>
        <source>Pen width</source>
        <translation>笔宽</translation>
    </message>
    <message>
        <source>Select pixels</source>
        <translation>选择像素</translation>
    </message>
</context>
<context>
    <name>kp::FileCommands</name>
    <message>
        <source>Failed to save here. Please select another destination.</source>
        <translation>无法保存到这里。请选择其他位置。</translation>
    </message>
    <message>
        <source>Save KP</source>
        <translation>保存KP</translation>
    </message>
    <message>
        <source>You mush apply your drawing operations first.</source>
        <translation>请先应用您的绘图操作。</translation>
    </message>
    <message>
        <source>Apply changes</source>
        <translation>应用更改</translation>
    </message>
    <message>
        <source>Save KP file</source>
        <translation>保存KP文件</translation>
    </message>
    <message>
        <source>KP file(Tarrow&apos;s Brix 2.0 format) (*.kp)</source>
        <translation>KP文件（Tarrow&apos;s Brix 2.0格式） (*.kp)</translation>
    </message>
    <message>
        <source>You have changed KP, but not saved yet. Save it?</source>
        <translation>KP已更改，但尚未保存。要保存吗？</translation>
    </message>
    <message>
        <source>Open KP file</source>
        <translation>打开KP文件</translation>
    </message>
    <message>
        <source>KP file(Both Tarrow&apos;s Brix 2.0 KP format and KKND2 official KP file are OK) (*.kp)</source>
        <translation>KP文件（Tarrow&apos;s Brix 2.0格式和KKND2官方KP文件均可） (*.kp)</translation>
    </message>
</context>
<context>
    <name>kp::Form1</name>
    <message>
        <source>Failed to open KP file.</source>
        <translation>无法打开KP文件。</translation>
    </message>
    <message>
        <source>打开KP</source>
        <translation>打开KP</translation>
    </message>
    <message>
        <source>Save selected blocks to BMP</source>
        <translation>把选中的方块保存为BMP</translation>
    </message>
    <message>
        <source>Please select a block.</source>
        <translation>请选择方块。</translation>
    </message>
    <message>
        <source>No blocks are selected.</source>
        <translation>没有选中方块。</translation>
    </message>
    <message>
        <source>Error: No tiles!</source>
        <translation>错误：没有图块！</translation>
    </message>
    <message>
        <source>Could not save selections to a BMP</source>
        <translation>无法把选中部分保存为BMP</translation>
    </message>
    <message>
        <source>Error: You should select at least 1 block.</source>
        <translation>错误：至少要选择1个方块。</translation>
    </message>
    <message>
        <source>256-color bitmap(BMP) (*.bmp);;PNG picture (*.png)</source>
        <translation>256色位图(BMP) (*.bmp);;PNG图片 (*.png)</translation>
    </message>
    <message>
        <source>Failed to save here. Please select another destination.</source>
        <translation>无法保存到这里。请选择其他位置。</translation>
    </message>
    <message>
        <source>No equal tiles found.</source>
        <translation>没有找到相同的图块。</translation>
    </message>
    <message>
        <source>1 tile was removed.</source>
        <translation>删除了1个图块。</translation>
    </message>
    <message>
        <source>%1 tiles were removed.</source>
        <translation>删除了%1个图块。</translation>
    </message>
    <message>
        <source>Share equal tiles</source>
        <translation>共用相同的图块</translation>
    </message>
    <message>
        <source>Create an empty KP file</source>
        <translation>新建空的KP文件</translation>
    </message>
    <message>
        <source>Open an existing KP file</source>
        <translation>打开已有的KP文件</translation>
    </message>
    <message>
        <source>Are you sure to delete this tile?</source>
        <translation>确定要删除这个地形块吗？</translation>
    </message>
    <message>
        <source>Delete tile</source>
        <translation>删除地形块</translation>
    </message>
    <message>
        <source>File format error.</source>
        <translation>文件格式错误。</translation>
    </message>
    <message>
        <source>Anyway, read failed.</source>
        <translation>读取失败。</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Craete an empty KP file.</source>
        <translation>新建空的KP文件。</translation>
    </message>
    <message>
        <source>Open an existing KP file.</source>
        <translation>打开已有的KP文件。</translation>
    </message>
    <message>
        <source>Save KP file as Tarrow&apos;s Brix 2.0 format</source>
        <translation>以Tarrow&apos;s Brix 2.0格式保存KP文件</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>另存为...</translation>
    </message>
    <message>
        <source>Delete this item</source>
        <translation>删除此项</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Combile KP files</source>
        <translation>合并KP文件</translation>
    </message>
    <message>
        <source>Create new terran</source>
        <translation>新建地形块</translation>
    </message>
    <message>
        <source>将地形块放到第一位置。</source>
        <translation>将地形块放到第一位置。</translation>
    </message>
    <message>
        <source>将地形块上移。</source>
        <translation>将地形块上移。</translation>
    </message>
    <message>
        <source>将地形块下移。</source>
        <translation>将地形块下移。</translation>
    </message>
    <message>
        <source>将地形块放到最后。</source>
        <translation>将地形块放到最后。</translation>
    </message>
    <message>
        <source>Show ground layer</source>
        <translation>显示地面层</translation>
    </message>
    <message>
        <source>Show top layer</source>
        <translation>显示上空层</translation>
    </message>
    <message>
        <source>Show attribute layer</source>
        <translation>显示属性层</translation>
    </message>
    <message>
        <source>Show grids</source>
        <translation>显示网格</translation>
    </message>
    <message>
        <source>Edit ground layer</source>
        <translation>编辑地面层</translation>
    </message>
    <message>
        <source>Edit top layer</source>
        <translation>编辑上空层</translation>
    </message>
    <message>
        <source>Edit attribute layer</source>
        <translation>编辑属性层</translation>
    </message>
    <message>
        <source>Edit blocks / Misc</source>
        <translation>编辑方块 / 其他</translation>
    </message>
    <message>
        <source>The game&apos;s terrain type this tileset is made for</source>
        <translation>此图块集所用的游戏地形类型</translation>
    </message>
    <message>
        <source>Select no cells (Esc)</source>
        <translation>取消选择方块 (Esc)</translation>
    </message>
    <message>
        <source>Add a bitmap file.</source>
        <translation>添加位图文件。</translation>
    </message>
    <message>
        <source>Combile KP files to this KP</source>
        <translation>把KP文件合并到此KP</translation>
    </message>
    <message>
        <source>KP file (*.kp *.KP)</source>
        <translation>KP文件 (*.kp *.KP)</translation>
    </message>
    <message>
        <source>Analyzing the file</source>
        <translation>正在分析文件</translation>
    </message>
    <message>
        <source>Combile KP file failed.</source>
        <translation>合并KP文件失败。</translation>
    </message>
    <message>
        <source>Press E or the Edit button to paint pixels</source>
        <translation>按E键或“编辑”按钮绘制像素</translation>
    </message>
    <message>
        <source>Highland</source>
        <translation>高地</translation>
    </message>
    <message>
        <source>Urban</source>
        <translation>城市</translation>
    </message>
    <message>
        <source>Desert</source>
        <translation>沙漠</translation>
    </message>
    <message>
        <source>Ostrel</source>
        <translation>Ostrel</translation>
    </message>
</context>
<context>
    <name>kp::Form2</name>
    <message>
        <source>Select palette</source>
        <translation>选择调色板</translation>
    </message>
    <message>
        <source>Highland Palette</source>
        <translation>高地调色板</translation>
    </message>
    <message>
        <source>Urban palette</source>
        <translation>城市调色板</translation>
    </message>
    <message>
        <source>Desert palette</source>
        <translation>沙漠调色板</translation>
    </message>
    <message>
        <source>Default palette</source>
        <translation>默认调色板</translation>
    </message>
    <message>
        <source>Please select a more suitable palette. Default palette is not very good.</source>
        <translation>请选择更合适的调色板。默认调色板效果不太好。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Load palette file...</source>
        <translation>载入调色板文件...</translation>
    </message>
    <message>
        <source>Save palette file...</source>
        <translation>保存调色板文件...</translation>
    </message>
    <message>
        <source>Keep indices</source>
        <translation>保留索引</translation>
    </message>
    <message>
        <source>Remap colours</source>
        <translation>重新映射颜色</translation>
    </message>
    <message>
        <source>Palette files (*.gpl *.pal *.act);;All files (*)</source>
        <translation>调色板文件 (*.gpl *.pal *.act);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Load palette file</source>
        <translation>载入调色板文件</translation>
    </message>
    <message>
        <source>%1 is not a palette file that can be used: %2</source>
        <translation>%1 不是可用的调色板文件：%2</translation>
    </message>
    <message>
        <source>Save palette file</source>
        <translation>保存调色板文件</translation>
    </message>
    <message>
        <source>GIMP palette (*.gpl);;JASC palette (*.pal);;Adobe colour table (*.act)</source>
        <translation>GIMP 调色板 (*.gpl);;JASC 调色板 (*.pal);;Adobe 颜色表 (*.act)</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
</context>
<context>
    <name>kp::KpMerge</name>
    <message>
        <source>Processing blocks</source>
        <translation>正在处理方块</translation>
    </message>
    <message>
        <source>Combining tile lists.</source>
        <translation>正在合并图块列表。</translation>
    </message>
    <message>
        <source>The palette is different. Using dither algorithm to make it fit.</source>
        <translation>调色板不同。将用抖动算法使其适配。</translation>
    </message>
    <message>
        <source>Checking palettes</source>
        <translation>正在检查调色板</translation>
    </message>
</context>
<context>
    <name>kp::PaletteGrid</name>
    <message>
        <source>Left-click to select draw color, right-click to select 2nd color.</source>
        <translation>左键单击选择绘图颜色，右键单击选择第二颜色。</translation>
    </message>
</context>
<context>
    <name>kp::PasteSource</name>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>The copied cells cannot be pasted: %1.</source>
        <translation>无法粘贴复制的方块：%1。</translation>
    </message>
    <message>
        <source>The picture is %1 x %2 pixels; a terrain holds at most %3 x %3.</source>
        <translation>图片为%1 x %2像素；地形块最多容纳%3 x %3。</translation>
    </message>
    <message>
        <source>This paste would need %1 tiles, but a KP file holds at most %2.</source>
        <translation>这次粘贴需要%1个图块，但KP文件最多容纳%2个。</translation>
    </message>
    <message>
        <source>The picture on the clipboard cannot be pasted.

%1</source>
        <translation>剪贴板上的图片无法粘贴。

%1</translation>
    </message>
    <message>
        <source>The copied pixels cannot be pasted: %1.</source>
        <translation>无法粘贴复制的像素：%1。</translation>
    </message>
</context>
<context>
    <name>kp::PictureLoader</name>
    <message>
        <source>Failed to load the picture file.</source>
        <translation>无法载入图片文件。</translation>
    </message>
    <message>
        <source>Load failed.</source>
        <translation>载入失败。</translation>
    </message>
    <message>
        <source>Add tiles</source>
        <translation>添加图块</translation>
    </message>
    <message>
        <source>The picture is too large: it may be at most 8160 pixels (255 cells) wide and high.</source>
        <translation>图片太大：宽和高最多8160像素（255个方块）。</translation>
    </message>
    <message>
        <source>Wrong BMP file.</source>
        <translation>错误的BMP文件。</translation>
    </message>
    <message>
        <source>Unknown BMP format.</source>
        <translation>未知的BMP格式。</translation>
    </message>
    <message>
        <source>Picture files (%1)</source>
        <translation>图片文件 (%1)</translation>
    </message>
</context>
<context>
    <name>kp::PictureReplace</name>
    <message>
        <source>Replace from picture</source>
        <translation>用图片替换</translation>
    </message>
    <message>
        <source>Error: No tiles!</source>
        <translation>错误：没有图块！</translation>
    </message>
    <message>
        <source>Error: You should select at least 1 block.</source>
        <translation>错误：至少要选择1个方块。</translation>
    </message>
    <message>
        <source>The picture is %1 x %2 pixels, but the cells it replaces take %3 x %4 pixels.</source>
        <translation>图片为%1 x %2像素，但要替换的方块占%3 x %4像素。</translation>
    </message>
    <message>
        <source>The picture would need %1 tiles, but a KP file holds at most %2.</source>
        <translation>图片需要%1个图块，但KP文件最多容纳%2个。</translation>
    </message>
</context>
<context>
    <name>kp::PixelEditMode</name>
    <message>
        <source>This drawing would need %1 tiles, but a KP file holds at most %2. Erase or repaint some cells alike, then apply again.</source>
        <translation>这次绘图需要%1个图块，但KP文件最多容纳%2个。请擦除一些方块或把它们画成相同，然后再次应用。</translation>
    </message>
    <message>
        <source>Apply changes</source>
        <translation>应用更改</translation>
    </message>
    <message>
        <source>Are you sure to discard changes?</source>
        <translation>确定要放弃更改吗？</translation>
    </message>
</context>
<context>
    <name>kp::RecoveryOffer</name>
    <message>
        <source>Recover</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>an unnamed tileset</source>
        <translation>未命名的图块集</translation>
    </message>
    <message>
        <source>KP Studio ended without saving the changes to %1. A copy of them was kept at %2.

Open the copy? (No deletes it.)</source>
        <translation>KP Studio结束时没有保存对%1的更改。%2保留了一份副本。

打开这份副本吗？（选“否”将删除它。）</translation>
    </message>
    <message>
        <source>A copy of unsaved changes cannot be read (%1), so it is not offered.

%2</source>
        <translation>一份未保存更改的副本无法读取（%1），因此不提供恢复。

%2</translation>
    </message>
    <message>
        <source>It was left where it is: %1</source>
        <translation>它留在原处：%1</translation>
    </message>
    <message>
        <source>It was kept as %1</source>
        <translation>它已保存为%1</translation>
    </message>
</context>
<context>
    <name>kp::SimilarTiles</name>
    <message>
        <source>Tiles %1 and %2: %3 pixels differ; used %4 and %5 times</source>
        <translation>图块 %1 和 %2：%3 个像素不同；分别使用 %4 次和 %5 次</translation>
    </message>
</context>
<context>
    <name>kp::SimilarTilesView</name>
    <message>
        <source>Similar tiles</source>
        <translation>相似图块</translation>
    </message>
    <message>
        <source>At most </source>
        <translation>最多 </translation>
    </message>
    <message>
        <source> pixels</source>
        <translation> 个像素</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>合并</translation>
    </message>
    <message>
        <source>No similar tiles</source>
        <translation>没有相似图块</translation>
    </message>
    <message>
        <source>%1 pairs, the first %2 shown</source>
        <translation>%1 对，显示前 %2 对</translation>
    </message>
    <message>
        <source>%1 pairs</source>
        <translation>%1 对</translation>
    </message>
</context>
<context>
    <name>kp::TerrainList</name>
    <message>
        <source>Please drop a KP file here, or</source>
        <translation>请把KP文件拖放到这里，或</translation>
    </message>
    <message>
        <source>add bitmap data to the tile list.</source>
        <translation>向地形块列表添加位图数据。</translation>
    </message>
</context>
<context>
    <name>kp::TerrainSizeDialog</name>
    <message>
        <source>Terrain size</source>
        <translation>地形大小</translation>
    </message>
    <message>
        <source>&amp;Width:</source>
        <translation>宽度(&amp;W)：</translation>
    </message>
    <message>
        <source>&amp;Height:</source>
        <translation>高度(&amp;H)：</translation>
    </message>
    <message>
        <source>Anchor:</source>
        <translation>锚点：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>kp::TileGrid</name>
    <message>
        <source>Tile %1: unused</source>
        <translation>图块 %1：未使用</translation>
    </message>
    <message>
        <source>Tile %1: %2 ground, %3 top uses</source>
        <translation>图块 %1：地面层使用%2次，上空层使用%3次</translation>
    </message>
    <message>
        <source>, same as tile %1</source>
        <translation>，与图块 %1 相同</translation>
    </message>
    <message>
        <source>%1 of 32,768 tiles, %2 unused, %3 equal to a lower one</source>
        <translation>%1/32,768个图块，%2个未使用，%3个与更前的图块相同</translation>
    </message>
</context>
<context>
    <name>kp::TilesWindow</name>
    <message>
        <source>Tiles</source>
        <translation>图块</translation>
    </message>
    <message>
        <source>Tile </source>
        <translation>图块 </translation>
    </message>
    <message>
        <source>Ground</source>
        <translation>地面</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>上空</translation>
    </message>
    <message>
        <source>Fill selected cells</source>
        <translation>填充选中的方块</translation>
    </message>
    <message>
        <source>Select cells using it</source>
        <translation>选择使用它的方块</translation>
    </message>
    <message>
        <source>Paint with it</source>
        <translation>用它绘制</translation>
    </message>
    <message>
        <source>Set attributes from tiles</source>
        <translation>按图块设置属性</translation>
    </message>
    <message>
        <source>Replace its uses with...</source>
        <translation>替换它的所有使用为...</translation>
    </message>
    <message>
        <source>Similar tiles...</source>
        <translation>相似图块...</translation>
    </message>
    <message>
        <source>Click the tile to use instead of tile %1 (Esc cancels)</source>
        <translation>点击用来代替图块 %1 的图块（Esc 取消）</translation>
    </message>
</context>
</TS>
