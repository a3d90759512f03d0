<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>CutNote</name>
    <message>
        <source>%1 段のうち %2 段を描きました</source>
        <translation>%2 of %1 levels drawn</translation>
    </message>
</context>
<context>
    <name>FailureText</name>
    <message>
        <source>理由はわかりません</source>
        <translation>the reason is not known</translation>
    </message>
    <message>
        <source>ディスクに空きがありません</source>
        <translation>No space left on device</translation>
    </message>
    <message>
        <source>ディスクの使用量の上限に達しました</source>
        <translation>Disk quota exceeded</translation>
    </message>
    <message>
        <source>ファイルが大きすぎます</source>
        <translation>File too large</translation>
    </message>
    <message>
        <source>アクセスが許可されていません</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>読み取り専用のファイルシステムです</source>
        <translation>Read-only file system</translation>
    </message>
    <message>
        <source>そのファイルやフォルダはありません</source>
        <translation>No such file or directory</translation>
    </message>
    <message>
        <source>パスの途中にフォルダでないものがあります</source>
        <translation>Not a directory</translation>
    </message>
    <message>
        <source>フォルダです</source>
        <translation>Is a directory</translation>
    </message>
    <message>
        <source>名前が長すぎます</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>入出力エラーが起きました</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>メモリが足りません</source>
        <translation>Cannot allocate memory</translation>
    </message>
    <message>
        <source>「%1」に保存できませんでした：%2</source>
        <translation>Cannot save &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>「%1」を読めませんでした：%2</source>
        <translation>Cannot read &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>「%1」に保存できませんでした：名前に形式を選ぶ拡張子がありません（%2 のどれか）</source>
        <translation>Cannot save &quot;%1&quot;: the name has no extension to choose a format by (%2)</translation>
    </message>
    <message>
        <source>「%1」に保存できませんでした：拡張子「.%2」の形式には保存できません（%3 のどれか）</source>
        <translation>Cannot save &quot;%1&quot;: the extension &quot;.%2&quot; names no supported format (%3)</translation>
    </message>
    <message>
        <source>「%1」に保存できませんでした：絵がありません</source>
        <translation>Cannot save &quot;%1&quot;: there is no picture</translation>
    </message>
    <message>
        <source>「%1」に保存できませんでした：%2 形式で書く部品（Qt の画像形式プラグイン）が入っていません</source>
        <translation>Cannot save &quot;%1&quot;: no %2 encoder is installed (the Qt image format plugins are missing)</translation>
    </message>
    <message>
        <source>「%1」に保存できませんでした：%2 × %3 の絵にはメモリが足りません</source>
        <translation>Cannot save &quot;%1&quot;: not enough memory for a %2 × %3 picture</translation>
    </message>
    <message>
        <source>「%1」に保存できませんでした：絵をこの形式にできませんでした</source>
        <translation>Cannot save &quot;%1&quot;: the picture could not be encoded in this format</translation>
    </message>
    <message>
        <source>「%1」は木の絵にしては大きすぎます</source>
        <translation>&quot;%1&quot; is far too large for a tree picture</translation>
    </message>
    <message>
        <source>「%1」は知っている形式の画像ではありません</source>
        <translation>&quot;%1&quot; is not a picture of a known kind</translation>
    </message>
    <message>
        <source>「%1」には木のレシピが入っていません</source>
        <translation>&quot;%1&quot; holds no tree recipe</translation>
    </message>
    <message>
        <source>「%1」のレシピは壊れていて読めません</source>
        <translation>The recipe in &quot;%1&quot; is damaged and cannot be read</translation>
    </message>
    <message>
        <source>「%1」のレシピは使えません：%2</source>
        <translation>The recipe in &quot;%1&quot; cannot be used: %2</translation>
    </message>
    <message>
        <source>レシピの形をしていません</source>
        <translation>it is not a recipe</translation>
    </message>
    <message>
        <source>%1 行目にレシピの版がありません</source>
        <translation>line %1: the recipe&apos;s version is missing</translation>
    </message>
    <message>
        <source>レシピの版 %1 はこのプログラムでは読めません（読めるのは版 %2）</source>
        <translation>recipe version %1 is not known (this program reads version %2)</translation>
    </message>
    <message>
        <source>%1 行目の「%2」は「名前=値」の形ではありません</source>
        <translation>line %1: &quot;%2&quot; is not KEY=VALUE</translation>
    </message>
    <message>
        <source>%1 行目の「%2」は知らない名前です</source>
        <translation>line %1: unknown key &quot;%2&quot;</translation>
    </message>
    <message>
        <source>%1 行目：%2 が二度あります</source>
        <translation>line %1: %2 is given twice</translation>
    </message>
    <message>
        <source>%1 行目：%2 の値「%3」は使えません</source>
        <translation>line %1: the value &quot;%3&quot; of %2 cannot be used</translation>
    </message>
    <message>
        <source>%1 がありません（レシピが途中で切れているようです）</source>
        <translation>%1 is missing (the recipe may be cut short)</translation>
    </message>
    <message>
        <source>「%1」はフォルダではなくファイルです</source>
        <translation>&quot;%1&quot; is a file, not a folder</translation>
    </message>
    <message>
        <source>フォルダ「%1」を作れませんでした</source>
        <translation>the folder &quot;%1&quot; could not be made</translation>
    </message>
    <message>
        <source>開けません（%1）</source>
        <translation>it cannot be opened (%1)</translation>
    </message>
    <message>
        <source>ファイルではありません</source>
        <translation>it is not a file</translation>
    </message>
    <message>
        <source>%1 バイトもあり、設定ファイルではありません</source>
        <translation>it is %1 bytes long, far more than a settings file holds</translation>
    </message>
    <message>
        <source>テキストではありません</source>
        <translation>it holds binary data, not text</translation>
    </message>
    <message>
        <source>%1 行目が UTF-8 のテキストではありません</source>
        <translation>line %1: not UTF-8 text</translation>
    </message>
    <message>
        <source>%1 行目の %2 は [General] ではありません</source>
        <translation>line %1: the section %2 is not [General]</translation>
    </message>
    <message>
        <source>%1 行目は設定でも節でもコメントでもありません</source>
        <translation>line %1: neither a setting, a section nor a comment</translation>
    </message>
    <message>
        <source>%1 行目のキー「%2」は別のキーとして読まれます</source>
        <translation>line %1: the key &quot;%2&quot; would be read as another</translation>
    </message>
    <message>
        <source>%1 行目の引用符が閉じていません</source>
        <translation>line %1: a quotation mark is not closed</translation>
    </message>
    <message>
        <source>%1 行目の値が引用符の外の「;」で切れます</source>
        <translation>line %1: a &quot;;&quot; outside quotation marks cuts the value</translation>
    </message>
    <message>
        <source>%1 行目が行末の「\」で次の行とつながります</source>
        <translation>line %1: a backslash at the end joins the next line to it</translation>
    </message>
    <message>
        <source>%1 行目の「%2」は使えないエスケープです</source>
        <translation>line %1: &quot;%2&quot; is not an escape the file may hold</translation>
    </message>
    <message>
        <source>%1 行目の値が @…(…) の形で、テキストではありません</source>
        <translation>line %1: a value of the form @Kind(...) is data, not text</translation>
    </message>
    <message>
        <source>設定ファイル「%1」を正しく読めませんでした（%2）。</source>
        <translation>The settings file &quot;%1&quot; could not be read as written (%2). </translation>
    </message>
    <message>
        <source>元のファイルは「%1」として残しました。</source>
        <translation>The file as it was is kept as &quot;%1&quot;. </translation>
    </message>
    <message>
        <source>読める設定と保存した木は使えますが、控えを作れないため、この設定ファイルには書き込みません。今回の変更は保存されません。</source>
        <translation>The settings and saved trees that read cleanly are used, but since no copy could be kept, nothing is written to this settings file: the changes of this session are not saved.</translation>
    </message>
    <message>
        <source>読める設定と保存した木はそのまま引き継ぎました。</source>
        <translation>The settings and saved trees that read cleanly carried over.</translation>
    </message>
    <message>
        <source>設定「%1」の「%2」は色ではないため、代わりに %3 を使いました。保存された値はそのままです。</source>
        <translation>The setting &quot;%1&quot; holds &quot;%2&quot;, which is not a colour; %3 was used instead. The stored text was left unchanged.</translation>
    </message>
    <message numerus="yes">
        <source>%1（ほかに %n か所）</source>
        <translation>
            <numerusform>%1, and %n more problem</numerusform>
            <numerusform>%1, and %n more problems</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RestoredGeometry</name>
    <message>
        <source>保存されたウィンドウの大きさ %1 × %2 はどの画面よりも大きいため、幅と高さを %3 ピクセルまでにして開きました。</source>
        <translation>The stored window size %1 × %2 is larger than any screen, so the window opened with its width and height limited to %3 pixels.</translation>
    </message>
</context>
<context>
    <name>SettingsNotSaved</name>
    <message>
        <source>今回の設定を保存できませんでした。</source>
        <translation>The settings of this session could not be saved.</translation>
    </message>
    <message>
        <source>木の名前の変更を保存できませんでした。</source>
        <translation>The changes to the tree names could not be saved.</translation>
    </message>
    <message>
        <source>ファイル：%1
理由：%2

前に保存した内容はそのまま残っています。</source>
        <translation>File: %1
Reason: %2

What was saved before is kept as it was.</translation>
    </message>
</context>
<context>
    <name>SylvanorPage</name>
    <message>
        <source>表示の言語</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>木の絵</source>
        <translation>The tree picture</translation>
    </message>
    <message>
        <source>枝の段数</source>
        <translation>Levels</translation>
    </message>
    <message>
        <source>描いています</source>
        <translation>Drawing</translation>
    </message>
    <message>
        <source>画像の形式</source>
        <translation>Picture format</translation>
    </message>
    <message>
        <source>Sylvanor で保存した画像をここにドロップすると、その木を開きます</source>
        <translation>Drop a picture saved by Sylvanor here to open its tree</translation>
    </message>
    <message>
        <source>Sylvanor について</source>
        <translation>About Sylvanor</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>%1 番の木</source>
        <translation>Tree %1</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Sylvanor for MacOSX</source>
        <translation>Sylvanor for MacOSX</translation>
    </message>
    <message>
        <source>保存された設定の一部をそのまま使えませんでした。</source>
        <translation>Some of the saved settings could not be used as they were.</translation>
    </message>
    <message>
        <source>木を描くソフト Sylvanor for MacOSX</source>
        <translation>Sylvanor for MacOSX, a program that draws trees</translation>
    </message>
    <message>
        <source>幹の太さ</source>
        <translation>Trunk thickness</translation>
    </message>
    <message>
        <source>幹の長さ</source>
        <translation>Trunk length</translation>
    </message>
    <message>
        <source>左右の枝の長さ(%)</source>
        <translation>Side branches (%)</translation>
    </message>
    <message>
        <source>次の枝の角度</source>
        <translation>Branch angle</translation>
    </message>
    <message>
        <source>次の角度の変化(%)</source>
        <translation>Angle change (%)</translation>
    </message>
    <message>
        <source>真ん中の枝長(%)</source>
        <translation>Middle branch (%)</translation>
    </message>
    <message>
        <source>緑葉</source>
        <translation>Leaves</translation>
    </message>
    <message>
        <source>紅葉</source>
        <translation>Fall</translation>
    </message>
    <message>
        <source>花</source>
        <translation>Flowers</translation>
    </message>
    <message>
        <source>付ける</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>長さのゆらぎ</source>
        <translation>Vary length</translation>
    </message>
    <message>
        <source>広がりのゆらぎ</source>
        <translation>Vary spread</translation>
    </message>
    <message>
        <source>時々枝が折れる</source>
        <translation>Branches break</translation>
    </message>
    <message>
        <source>枝がくねる</source>
        <translation>Branches wind</translation>
    </message>
    <message>
        <source>枝2本</source>
        <translation>Two</translation>
    </message>
    <message>
        <source>枝3本</source>
        <translation>Three</translation>
    </message>
    <message>
        <source>左右交互</source>
        <translation>Alternate</translation>
    </message>
    <message>
        <source>枝上向き</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>下向き</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>普通</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>枝を増やす</source>
        <translation>Grow</translation>
    </message>
    <message>
        <source>枝を減らす</source>
        <translation>Shrink</translation>
    </message>
    <message>
        <source>書き直す</source>
        <translation>Redraw</translation>
    </message>
    <message>
        <source>プリセット：</source>
        <translation>Presets:</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>C</source>
        <translation>C</translation>
    </message>
    <message>
        <source>D</source>
        <translation>D</translation>
    </message>
    <message>
        <source>ユーザ設定：</source>
        <translation>My trees:</translation>
    </message>
    <message>
        <source>保存／読み込み</source>
        <translation>Save / Load</translation>
    </message>
    <message>
        <source>この木を保存</source>
        <translation>Save this tree</translation>
    </message>
    <message>
        <source>保存できませんでした。</source>
        <translation>The tree was not saved.</translation>
    </message>
    <message>
        <source>この画像からは木を開けません。</source>
        <translation>No tree can be opened from this picture.</translation>
    </message>
    <message>
        <source>レシピを開く</source>
        <translation>Open a recipe</translation>
    </message>
    <message>
        <source>画像 (%1)</source>
        <translation>Pictures (%1)</translation>
    </message>
    <message>
        <source>%1 は透明な背景を保てないため、白い背景で保存します。</source>
        <translation>%1 cannot keep a transparent background: the picture is saved on white.</translation>
    </message>
    <message>
        <source>分かれ目ごとに枝を2本出します</source>
        <translation>Two branches at each fork</translation>
    </message>
    <message>
        <source>分かれ目ごとに枝を3本出します</source>
        <translation>Three branches at each fork</translation>
    </message>
    <message>
        <source>分かれ目ごとに枝を1本、左右交互に出します</source>
        <translation>One branch at each fork, left and right in turn</translation>
    </message>
    <message>
        <source>枝を上に曲げます</source>
        <translation>Branches bend upward</translation>
    </message>
    <message>
        <source>枝を下に曲げます</source>
        <translation>Branches bend downward</translation>
    </message>
    <message>
        <source>枝を曲げません</source>
        <translation>Branches do not bend</translation>
    </message>
    <message>
        <source>レシピの %1 は %2 で、パネルで選べる範囲（%3〜%4）の外です。sylvanor-render ならこの木を描けます。</source>
        <translation>The recipe&apos;s %1 is %2, outside the range the panel offers (%3 to %4). sylvanor-render can draw this tree.</translation>
    </message>
    <message>
        <source>木の絵</source>
        <translation>Tree picture</translation>
    </message>
    <message>
        <source>Sylvanor について</source>
        <translation>About Sylvanor</translation>
    </message>
    <message>
        <source>葉と花</source>
        <translation>Leaves and flowers</translation>
    </message>
    <message>
        <source>枝の分かれ方</source>
        <translation>Branching</translation>
    </message>
    <message>
        <source>枝の向き</source>
        <translation>Branch direction</translation>
    </message>
    <message>
        <source>段数</source>
        <translation>Levels</translation>
    </message>
    <message>
        <source>プリセット %1</source>
        <translation>Preset %1</translation>
    </message>
</context>
<context>
    <name>TOptionFrm</name>
    <message>
        <source>jpeg</source>
        <translation>jpeg</translation>
    </message>
    <message>
        <source>tiff</source>
        <translation>tiff</translation>
    </message>
    <message>
        <source>gif</source>
        <translation>gif</translation>
    </message>
    <message>
        <source>png</source>
        <translation>png</translation>
    </message>
    <message>
        <source>bmp</source>
        <translation>bmp</translation>
    </message>
    <message>
        <source>Save your favorite trees</source>
        <translation>Save your favorite trees</translation>
    </message>
    <message>
        <source>Save %1</source>
        <translation>Save %1</translation>
    </message>
    <message>
        <source>Read %1</source>
        <translation>Read %1</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Tree Name</source>
        <translation>Tree Name</translation>
    </message>
    <message>
        <source>Save to Image File...</source>
        <translation>Save to Image File...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Sylvanor for MacOSX -  Sylvanor project</source>
        <translation>Sylvanor for MacOSX -  Sylvanor project</translation>
    </message>
    <message>
        <source>Sylvanor について</source>
        <translation>About Sylvanor</translation>
    </message>
    <message>
        <source>木の名前 %1</source>
        <translation>Tree name %1</translation>
    </message>
    <message>
        <source>画像の形式</source>
        <translation>Image format</translation>
    </message>
</context>
<context>
    <name>TSaveDataFrm</name>
    <message>
        <source>Sylvanor - Save data</source>
        <translation>Sylvanor - Save data</translation>
    </message>
    <message>
        <source>Tree Name :</source>
        <translation>Tree Name :</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>木に名前をつけてください。</source>
        <translation>Please give the tree a name.</translation>
    </message>
    <message>
        <source>木「%1」を保存できませんでした。

ファイル：%2
理由：%3</source>
        <translation>The tree &quot;%1&quot; could not be saved.

File: %2
Reason: %3</translation>
    </message>
</context>
<context>
    <name>TreeDescription</name>
    <message>
        <source>左右交互に分かれる木</source>
        <translation>branching left and right in turn</translation>
    </message>
    <message>
        <source>3 本ずつ分かれる木</source>
        <translation>forking in three</translation>
    </message>
    <message>
        <source>2 本ずつ分かれる木</source>
        <translation>forking in two</translation>
    </message>
    <message>
        <source>葉なし</source>
        <translation>without leaves</translation>
    </message>
    <message>
        <source>花あり</source>
        <translation>with flowers</translation>
    </message>
    <message>
        <source>紅葉あり</source>
        <translation>with autumn leaves</translation>
    </message>
    <message>
        <source>葉あり</source>
        <translation>with leaves</translation>
    </message>
    <message>
        <source>白い絵（枝はまだありません）</source>
        <translation>A blank picture, no branches yet</translation>
    </message>
    <message numerus="yes">
        <source>%n 段、%1、%2</source>
        <translation>
            <numerusform>A tree of %n level, %1, %2</numerusform>
            <numerusform>A tree of %n levels, %1, %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TreeMenu</name>
    <message>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>この木を保存</source>
        <translation>Save this tree</translation>
    </message>
    <message>
        <source>等倍で保存…</source>
        <translation>Save at its own size…</translation>
    </message>
    <message>
        <source>2倍で保存…</source>
        <translation>Save twice as large…</translation>
    </message>
    <message>
        <source>4倍で保存…</source>
        <translation>Save four times as large…</translation>
    </message>
    <message>
        <source>背景を透明にする</source>
        <translation>Transparent background</translation>
    </message>
    <message>
        <source>レシピを開く…</source>
        <translation>Open a recipe…</translation>
    </message>
    <message>
        <source>元に戻す</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>やり直す</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>形を保つ</source>
        <translation>Keep the shape</translation>
    </message>
    <message>
        <source>風</source>
        <translation>Wind</translation>
    </message>
    <message>
        <source>風の強さ</source>
        <translation>Wind strength</translation>
    </message>
    <message>
        <source>弱い</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>普通</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>強い</source>
        <translation>Strong</translation>
    </message>
</context>
</TS>
