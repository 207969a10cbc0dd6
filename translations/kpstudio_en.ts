<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>BlockTransform</name>
    <message>
        <source>This would need %1 tiles, but a KP file holds at most %2.</source>
        <translation>This would need %1 tiles, but a KP file holds at most %2.</translation>
    </message>
    <message>
        <source>Flip and rotate</source>
        <translation>Flip and rotate</translation>
    </message>
</context>
<context>
    <name>RecentFiles</name>
    <message>
        <source>Clear recent files</source>
        <translation>Clear recent files</translation>
    </message>
</context>
<context>
    <name>TerrainSizeDialog</name>
    <message>
        <source>Top left</source>
        <translation>Top left</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>Top right</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>Bottom left</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>Bottom right</translation>
    </message>
</context>
<context>
    <name>TilePaintTool</name>
    <message>
        <source>no tile</source>
        <translation>no tile</translation>
    </message>
    <message>
        <source>tile %1</source>
        <translation>tile %1</translation>
    </message>
    <message>
        <source>Painting cells with %1 on the top layer</source>
        <translation>Painting cells with %1 on the top layer</translation>
    </message>
    <message>
        <source>Painting cells with %1 on the ground layer</source>
        <translation>Painting cells with %1 on the ground layer</translation>
    </message>
    <message>
        <source>tiles %1</source>
        <translation>tiles %1</translation>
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
        <translation>Untitled[*] - KP Studio</translation>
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
        <translation>Attributes</translation>
    </message>
    <message>
        <source>Mark odd attributes</source>
        <translation>Mark odd attributes</translation>
    </message>
</context>
<context>
    <name>kp::BitmapImport</name>
    <message>
        <source>256 colors bitmap found. Use this BMP&apos;s palette for this KP?</source>
        <translation>256-color bitmap found. Use this BMP&apos;s palette for this KP?</translation>
    </message>
    <message>
        <source>Palette</source>
        <translation>Palette</translation>
    </message>
    <message>
        <source>Use KKND2&apos;s official palette for this KP?</source>
        <translation>Use KKND2&apos;s official palette for this KP?</translation>
    </message>
    <message>
        <source>We will use the default palette.</source>
        <translation>We will use the default palette.</translation>
    </message>
    <message>
        <source>Adding tiles %1/%2</source>
        <translation>Adding tiles %1/%2</translation>
    </message>
    <message>
        <source>Analyzing file</source>
        <translation>Analyzing file</translation>
    </message>
    <message>
        <source>The picture needs %1 tiles, but the KP file has room for only %2 more (it can hold 32768).</source>
        <translation>The picture needs %1 tiles, but the KP file has room for only %2 more (it can hold 32768).</translation>
    </message>
    <message>
        <source>Add tiles</source>
        <translation>Add tiles</translation>
    </message>
</context>
<context>
    <name>kp::BlockEditFrame</name>
    <message>
        <source>选择方块</source>
        <translation>Select cells</translation>
    </message>
    <message>
        <source>逐方块选取</source>
        <translation>Select cell by cell</translation>
    </message>
    <message>
        <source>并集框选</source>
        <translation>Add a rectangle to the selection</translation>
    </message>
    <message>
        <source>异或(Xor)框选</source>
        <translation>Toggle a rectangle in the selection (Xor)</translation>
    </message>
    <message>
        <source>从选区中除去</source>
        <translation>Remove a rectangle from the selection</translation>
    </message>
    <message>
        <source>框选已选部分</source>
        <translation>Keep the selected part of a rectangle</translation>
    </message>
    <message>
        <source>Edit Blocks</source>
        <translation>Edit Blocks</translation>
    </message>
    <message>
        <source>Terran Type</source>
        <translation>Terrain Type</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Deselect</translation>
    </message>
    <message>
        <source>删除选中的方块</source>
        <translation>Delete the selected cells</translation>
    </message>
    <message>
        <source>交换上空曾和地面层</source>
        <translation>Exchange the top and ground layers</translation>
    </message>
    <message>
        <source>转存为新地形块</source>
        <translation>Save as a new terrain</translation>
    </message>
    <message>
        <source>把选中部分地面层保存为BMP位图</source>
        <translation>Save the selection&apos;s ground layer as a BMP bitmap</translation>
    </message>
    <message>
        <source>把选中部分上空层保存为BMP位图</source>
        <translation>Save the selection&apos;s top layer as a BMP bitmap</translation>
    </message>
    <message>
        <source>操作的时候去掉边框</source>
        <translation>Leave out the border when working</translation>
    </message>
    <message>
        <source>Cut off border</source>
        <translation>Cut off border</translation>
    </message>
    <message>
        <source>Share equal tiles</source>
        <translation>Share equal tiles</translation>
    </message>
    <message>
        <source>Tiles</source>
        <translation>Tiles</translation>
    </message>
    <message>
        <source>Replace the selected cells&apos; ground layer from a picture</source>
        <translation>Replace the selected cells&apos; ground layer from a picture</translation>
    </message>
    <message>
        <source>Replace the selected cells&apos; top layer from a picture</source>
        <translation>Replace the selected cells&apos; top layer from a picture</translation>
    </message>
    <message>
        <source>Flip horizontally (X)</source>
        <translation>Flip horizontally (X)</translation>
    </message>
    <message>
        <source>Flip vertically (Y)</source>
        <translation>Flip vertically (Y)</translation>
    </message>
    <message>
        <source>Rotate clockwise (Z)</source>
        <translation>Rotate clockwise (Z)</translation>
    </message>
    <message>
        <source>Rotate counter-clockwise (Shift+Z)</source>
        <translation>Rotate counter-clockwise (Shift+Z)</translation>
    </message>
    <message>
        <source>Terrain size...</source>
        <translation>Terrain size...</translation>
    </message>
    <message>
        <source>Terrain size... (Ctrl+R)</source>
        <translation>Terrain size... (Ctrl+R)</translation>
    </message>
</context>
<context>
    <name>kp::CanvasStatus</name>
    <message>
        <source>none</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Cell %1, %2  Pixel %3, %4  Ground %5  Top %6  Attribute %7</source>
        <translation>Cell %1, %2  Pixel %3, %4  Ground %5  Top %6  Attribute %7</translation>
    </message>
    <message>
        <source>1 cell selected</source>
        <translation>1 cell selected</translation>
    </message>
    <message>
        <source>%1 cells selected</source>
        <translation>%1 cells selected</translation>
    </message>
    <message>
        <source>  Band %1 x %2</source>
        <translation>  Band %1 x %2</translation>
    </message>
</context>
<context>
    <name>kp::CanvasView</name>
    <message>
        <source>KKND2的声音</source>
        <translation>Sounds of KKND2</translation>
    </message>
</context>
<context>
    <name>kp::ColourSwatch</name>
    <message>
        <source>Secondary color</source>
        <translation>Secondary color</translation>
    </message>
    <message>
        <source>Draw color</source>
        <translation>Draw color</translation>
    </message>
</context>
<context>
    <name>kp::EditTerranFrame</name>
    <message>
        <source>Get color</source>
        <translation>Get color</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>Pencil</translation>
    </message>
    <message>
        <source>Brush</source>
        <translation>Brush</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Oval</source>
        <translation>Oval</translation>
    </message>
    <message>
        <source>Flood fill</source>
        <translation>Flood fill</translation>
    </message>
    <message>
        <source>Edit terran</source>
        <translation>Edit terrain</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>Fill shapes</source>
        <translation>Fill shapes</translation>
    </message>
    <message>
        <source>Pen width</source>
        <translation>Pen width</translation>
    </message>
    <message>
        <source>Select pixels</source>
        <translation>Select pixels</translation>
    </message>
</context>
<context>
    <name>kp::FileCommands</name>
    <message>
        <source>Failed to save here. Please select another destination.</source>
        <translation>Failed to save here. Please select another destination.</translation>
    </message>
    <message>
        <source>Save KP</source>
        <translation>Save KP</translation>
    </message>
    <message>
        <source>You mush apply your drawing operations first.</source>
        <translation>You must apply your drawing operations first.</translation>
    </message>
    <message>
        <source>Apply changes</source>
        <translation>Apply changes</translation>
    </message>
    <message>
        <source>Save KP file</source>
        <translation>Save KP file</translation>
    </message>
    <message>
        <source>KP file(Tarrow&apos;s Brix 2.0 format) (*.kp)</source>
        <translation>KP file (Tarrow&apos;s Brix 2.0 format) (*.kp)</translation>
    </message>
    <message>
        <source>You have changed KP, but not saved yet. Save it?</source>
        <translation>You have changed KP, but not saved yet. Save it?</translation>
    </message>
    <message>
        <source>Open KP file</source>
        <translation>Open KP file</translation>
    </message>
    <message>
        <source>KP file(Both Tarrow&apos;s Brix 2.0 KP format and KKND2 official KP file are OK) (*.kp)</source>
        <translation>KP file (both Tarrow&apos;s Brix 2.0 KP format and KKND2 official KP files are OK) (*.kp)</translation>
    </message>
</context>
<context>
    <name>kp::Form1</name>
    <message>
        <source>Failed to open KP file.</source>
        <translation>Failed to open KP file.</translation>
    </message>
    <message>
        <source>打开KP</source>
        <translation>Open KP</translation>
    </message>
    <message>
        <source>Save selected blocks to BMP</source>
        <translation>Save selected blocks to BMP</translation>
    </message>
    <message>
        <source>Please select a block.</source>
        <translation>Please select a block.</translation>
    </message>
    <message>
        <source>No blocks are selected.</source>
        <translation>No blocks are selected.</translation>
    </message>
    <message>
        <source>Error: No tiles!</source>
        <translation>Error: No tiles!</translation>
    </message>
    <message>
        <source>Could not save selections to a BMP</source>
        <translation>Could not save selections to a BMP</translation>
    </message>
    <message>
        <source>Error: You should select at least 1 block.</source>
        <translation>Error: You should select at least 1 block.</translation>
    </message>
    <message>
        <source>256-color bitmap(BMP) (*.bmp);;PNG picture (*.png)</source>
        <translation>256-color bitmap (BMP) (*.bmp);;PNG picture (*.png)</translation>
    </message>
    <message>
        <source>Failed to save here. Please select another destination.</source>
        <translation>Failed to save here. Please select another destination.</translation>
    </message>
    <message>
        <source>No equal tiles found.</source>
        <translation>No equal tiles found.</translation>
    </message>
    <message>
        <source>1 tile was removed.</source>
        <translation>1 tile was removed.</translation>
    </message>
    <message>
        <source>%1 tiles were removed.</source>
        <translation>%1 tiles were removed.</translation>
    </message>
    <message>
        <source>Share equal tiles</source>
        <translation>Share equal tiles</translation>
    </message>
    <message>
        <source>Create an empty KP file</source>
        <translation>Create an empty KP file</translation>
    </message>
    <message>
        <source>Open an existing KP file</source>
        <translation>Open an existing KP file</translation>
    </message>
    <message>
        <source>Are you sure to delete this tile?</source>
        <translation>Are you sure you want to delete this tile?</translation>
    </message>
    <message>
        <source>Delete tile</source>
        <translation>Delete tile</translation>
    </message>
    <message>
        <source>File format error.</source>
        <translation>File format error.</translation>
    </message>
    <message>
        <source>Anyway, read failed.</source>
        <translation>Reading failed.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Craete an empty KP file.</source>
        <translation>Create an empty KP file.</translation>
    </message>
    <message>
        <source>Open an existing KP file.</source>
        <translation>Open an existing KP file.</translation>
    </message>
    <message>
        <source>Save KP file as Tarrow&apos;s Brix 2.0 format</source>
        <translation>Save KP file in Tarrow&apos;s Brix 2.0 format</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Save As...</translation>
    </message>
    <message>
        <source>Delete this item</source>
        <translation>Delete this item</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Combile KP files</source>
        <translation>Combine KP files</translation>
    </message>
    <message>
        <source>Create new terran</source>
        <translation>Create new terrain</translation>
    </message>
    <message>
        <source>将地形块放到第一位置。</source>
        <translation>Move the terrain to the first place.</translation>
    </message>
    <message>
        <source>将地形块上移。</source>
        <translation>Move the terrain up.</translation>
    </message>
    <message>
        <source>将地形块下移。</source>
        <translation>Move the terrain down.</translation>
    </message>
    <message>
        <source>将地形块放到最后。</source>
        <translation>Move the terrain to the last place.</translation>
    </message>
    <message>
        <source>Show ground layer</source>
        <translation>Show ground layer</translation>
    </message>
    <message>
        <source>Show top layer</source>
        <translation>Show top layer</translation>
    </message>
    <message>
        <source>Show attribute layer</source>
        <translation>Show attribute layer</translation>
    </message>
    <message>
        <source>Show grids</source>
        <translation>Show grid</translation>
    </message>
    <message>
        <source>Edit ground layer</source>
        <translation>Edit ground layer</translation>
    </message>
    <message>
        <source>Edit top layer</source>
        <translation>Edit top layer</translation>
    </message>
    <message>
        <source>Edit attribute layer</source>
        <translation>Edit attribute layer</translation>
    </message>
    <message>
        <source>Edit blocks / Misc</source>
        <translation>Edit blocks / Misc</translation>
    </message>
    <message>
        <source>The game&apos;s terrain type this tileset is made for</source>
        <translation>The game&apos;s terrain type this tileset is made for</translation>
    </message>
    <message>
        <source>Select no cells (Esc)</source>
        <translation>Select no cells (Esc)</translation>
    </message>
    <message>
        <source>Add a bitmap file.</source>
        <translation>Add a bitmap file.</translation>
    </message>
    <message>
        <source>Combile KP files to this KP</source>
        <translation>Combine KP files into this KP</translation>
    </message>
    <message>
        <source>KP file (*.kp *.KP)</source>
        <translation>KP file (*.kp *.KP)</translation>
    </message>
    <message>
        <source>Analyzing the file</source>
        <translation>Analyzing the file</translation>
    </message>
    <message>
        <source>Combile KP file failed.</source>
        <translation>Combining the KP file failed.</translation>
    </message>
    <message>
        <source>Press E or the Edit button to paint pixels</source>
        <translation>Press E or the Edit button to paint pixels</translation>
    </message>
    <message>
        <source>Highland</source>
        <translation>Highland</translation>
    </message>
    <message>
        <source>Urban</source>
        <translation>Urban</translation>
    </message>
    <message>
        <source>Desert</source>
        <translation>Desert</translation>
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
        <translation>Select palette</translation>
    </message>
    <message>
        <source>Highland Palette</source>
        <translation>Highland palette</translation>
    </message>
    <message>
        <source>Urban palette</source>
        <translation>Urban palette</translation>
    </message>
    <message>
        <source>Desert palette</source>
        <translation>Desert palette</translation>
    </message>
    <message>
        <source>Default palette</source>
        <translation>Default palette</translation>
    </message>
    <message>
        <source>Please select a more suitable palette. Default palette is not very good.</source>
        <translation>Please select a more suitable palette. Default palette is not very good.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Load palette file...</source>
        <translation>Load palette file...</translation>
    </message>
    <message>
        <source>Save palette file...</source>
        <translation>Save palette file...</translation>
    </message>
    <message>
        <source>Keep indices</source>
        <translation>Keep indices</translation>
    </message>
    <message>
        <source>Remap colours</source>
        <translation>Remap colours</translation>
    </message>
    <message>
        <source>Palette files (*.gpl *.pal *.act);;All files (*)</source>
        <translation>Palette files (*.gpl *.pal *.act);;All files (*)</translation>
    </message>
    <message>
        <source>Load palette file</source>
        <translation>Load palette file</translation>
    </message>
    <message>
        <source>%1 is not a palette file that can be used: %2</source>
        <translation>%1 is not a palette file that can be used: %2</translation>
    </message>
    <message>
        <source>Save palette file</source>
        <translation>Save palette file</translation>
    </message>
    <message>
        <source>GIMP palette (*.gpl);;JASC palette (*.pal);;Adobe colour table (*.act)</source>
        <translation>GIMP palette (*.gpl);;JASC palette (*.pal);;Adobe colour table (*.act)</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>%1 could not be written: %2</translation>
    </message>
</context>
<context>
    <name>kp::KpMerge</name>
    <message>
        <source>Processing blocks</source>
        <translation>Processing blocks</translation>
    </message>
    <message>
        <source>Combining tile lists.</source>
        <translation>Combining tile lists.</translation>
    </message>
    <message>
        <source>The palette is different. Using dither algorithm to make it fit.</source>
        <translation>The palette is different. Using dithering to make it fit.</translation>
    </message>
    <message>
        <source>Checking palettes</source>
        <translation>Checking palettes</translation>
    </message>
</context>
<context>
    <name>kp::PaletteGrid</name>
    <message>
        <source>Left-click to select draw color, right-click to select 2nd color.</source>
        <translation>Left-click to select draw color, right-click to select 2nd color.</translation>
    </message>
</context>
<context>
    <name>kp::PasteSource</name>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>The copied cells cannot be pasted: %1.</source>
        <translation>The copied cells cannot be pasted: %1.</translation>
    </message>
    <message>
        <source>The picture is %1 x %2 pixels; a terrain holds at most %3 x %3.</source>
        <translation>The picture is %1 x %2 pixels; a terrain holds at most %3 x %3.</translation>
    </message>
    <message>
        <source>This paste would need %1 tiles, but a KP file holds at most %2.</source>
        <translation>This paste would need %1 tiles, but a KP file holds at most %2.</translation>
    </message>
    <message>
        <source>The picture on the clipboard cannot be pasted.

%1</source>
        <translation>The picture on the clipboard cannot be pasted.

%1</translation>
    </message>
    <message>
        <source>The copied pixels cannot be pasted: %1.</source>
        <translation>The copied pixels cannot be pasted: %1.</translation>
    </message>
</context>
<context>
    <name>kp::PictureLoader</name>
    <message>
        <source>Failed to load the picture file.</source>
        <translation>Failed to load the picture file.</translation>
    </message>
    <message>
        <source>Load failed.</source>
        <translation>Load failed.</translation>
    </message>
    <message>
        <source>Add tiles</source>
        <translation>Add tiles</translation>
    </message>
    <message>
        <source>The picture is too large: it may be at most 8160 pixels (255 cells) wide and high.</source>
        <translation>The picture is too large: it may be at most 8160 pixels (255 cells) wide and high.</translation>
    </message>
    <message>
        <source>Wrong BMP file.</source>
        <translation>Wrong BMP file.</translation>
    </message>
    <message>
        <source>Unknown BMP format.</source>
        <translation>Unknown BMP format.</translation>
    </message>
    <message>
        <source>Picture files (%1)</source>
        <translation>Picture files (%1)</translation>
    </message>
</context>
<context>
    <name>kp::PictureReplace</name>
    <message>
        <source>Replace from picture</source>
        <translation>Replace from picture</translation>
    </message>
    <message>
        <source>Error: No tiles!</source>
        <translation>Error: No tiles!</translation>
    </message>
    <message>
        <source>Error: You should select at least 1 block.</source>
        <translation>Error: You should select at least 1 block.</translation>
    </message>
    <message>
        <source>The picture is %1 x %2 pixels, but the cells it replaces take %3 x %4 pixels.</source>
        <translation>The picture is %1 x %2 pixels, but the cells it replaces take %3 x %4 pixels.</translation>
    </message>
    <message>
        <source>The picture would need %1 tiles, but a KP file holds at most %2.</source>
        <translation>The picture would need %1 tiles, but a KP file holds at most %2.</translation>
    </message>
</context>
<context>
    <name>kp::PixelEditMode</name>
    <message>
        <source>This drawing would need %1 tiles, but a KP file holds at most %2. Erase or repaint some cells alike, then apply again.</source>
        <translation>This drawing would need %1 tiles, but a KP file holds at most %2. Erase or repaint some cells alike, then apply again.</translation>
    </message>
    <message>
        <source>Apply changes</source>
        <translation>Apply changes</translation>
    </message>
    <message>
        <source>Are you sure to discard changes?</source>
        <translation>Are you sure you want to discard the changes?</translation>
    </message>
</context>
<context>
    <name>kp::RecoveryOffer</name>
    <message>
        <source>Recover</source>
        <translation>Recover</translation>
    </message>
    <message>
        <source>an unnamed tileset</source>
        <translation>an unnamed tileset</translation>
    </message>
    <message>
        <source>KP Studio ended without saving the changes to %1. A copy of them was kept at %2.

Open the copy? (No deletes it.)</source>
        <translation>KP Studio ended without saving the changes to %1. A copy of them was kept at %2.

Open the copy? (No deletes it.)</translation>
    </message>
    <message>
        <source>A copy of unsaved changes cannot be read (%1), so it is not offered.

%2</source>
        <translation>A copy of unsaved changes cannot be read (%1), so it is not offered.

%2</translation>
    </message>
    <message>
        <source>It was left where it is: %1</source>
        <translation>It was left where it is: %1</translation>
    </message>
    <message>
        <source>It was kept as %1</source>
        <translation>It was kept as %1</translation>
    </message>
</context>
<context>
    <name>kp::SimilarTiles</name>
    <message>
        <source>Tiles %1 and %2: %3 pixels differ; used %4 and %5 times</source>
        <translation>Tiles %1 and %2: %3 pixels differ; used %4 and %5 times</translation>
    </message>
</context>
<context>
    <name>kp::SimilarTilesView</name>
    <message>
        <source>Similar tiles</source>
        <translation>Similar tiles</translation>
    </message>
    <message>
        <source>At most </source>
        <translation>At most </translation>
    </message>
    <message>
        <source> pixels</source>
        <translation> pixels</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Merge</translation>
    </message>
    <message>
        <source>No similar tiles</source>
        <translation>No similar tiles</translation>
    </message>
    <message>
        <source>%1 pairs, the first %2 shown</source>
        <translation>%1 pairs, the first %2 shown</translation>
    </message>
    <message>
        <source>%1 pairs</source>
        <translation>%1 pairs</translation>
    </message>
</context>
<context>
    <name>kp::TerrainList</name>
    <message>
        <source>Please drop a KP file here, or</source>
        <translation>Please drop a KP file here, or</translation>
    </message>
    <message>
        <source>add bitmap data to the tile list.</source>
        <translation>add bitmap data to the tile list.</translation>
    </message>
</context>
<context>
    <name>kp::TerrainSizeDialog</name>
    <message>
        <source>Terrain size</source>
        <translation>Terrain size</translation>
    </message>
    <message>
        <source>&amp;Width:</source>
        <translation>&amp;Width:</translation>
    </message>
    <message>
        <source>&amp;Height:</source>
        <translation>&amp;Height:</translation>
    </message>
    <message>
        <source>Anchor:</source>
        <translation>Anchor:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>kp::TileGrid</name>
    <message>
        <source>Tile %1: unused</source>
        <translation>Tile %1: unused</translation>
    </message>
    <message>
        <source>Tile %1: %2 ground, %3 top uses</source>
        <translation>Tile %1: %2 ground, %3 top uses</translation>
    </message>
    <message>
        <source>, same as tile %1</source>
        <translation>, same as tile %1</translation>
    </message>
    <message>
        <source>%1 of 32,768 tiles, %2 unused, %3 equal to a lower one</source>
        <translation>%1 of 32,768 tiles, %2 unused, %3 equal to a lower one</translation>
    </message>
</context>
<context>
    <name>kp::TilesWindow</name>
    <message>
        <source>Tiles</source>
        <translation>Tiles</translation>
    </message>
    <message>
        <source>Tile </source>
        <translation>Tile </translation>
    </message>
    <message>
        <source>Ground</source>
        <translation>Ground</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>Fill selected cells</source>
        <translation>Fill selected cells</translation>
    </message>
    <message>
        <source>Select cells using it</source>
        <translation>Select cells using it</translation>
    </message>
    <message>
        <source>Paint with it</source>
        <translation>Paint with it</translation>
    </message>
    <message>
        <source>Set attributes from tiles</source>
        <translation>Set attributes from tiles</translation>
    </message>
    <message>
        <source>Replace its uses with...</source>
        <translation>Replace its uses with...</translation>
    </message>
    <message>
        <source>Similar tiles...</source>
        <translation>Similar tiles...</translation>
    </message>
    <message>
        <source>Click the tile to use instead of tile %1 (Esc cancels)</source>
        <translation>Click the tile to use instead of tile %1 (Esc cancels)</translation>
    </message>
</context>
</TS>
