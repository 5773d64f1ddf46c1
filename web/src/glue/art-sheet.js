// Art asked for together, drawn from one sheet: each SVG image is a document of its own to the browser,
// and making one costs more than drawing most small art. The sheet is still rasterised in parallel, a
// band of it at a time, and each piece is cut from its band's bitmap at its raster's size. An entry is
// { svg: the file's bytes, size: the size the file gives itself, width, height: its raster's pixels }.
var DicegameArtSheet = (function () {
  'use strict';

  var decoder = new TextDecoder();

  // Hands each entry's bitmap, or the error that kept it from being made, to done(index, drawn) as soon as
  // it is made, so the game can take a quick piece while a slow one is still being drawn. Settles once
  // all are done; fails as a whole, handing none, when the sheet cannot be read. Each band of the sheet
  // is rasterised on its own, the one of the largest piece first, and its pieces are cut from its bitmap.
  function draw(entries, done) {
    var sheet = sheetOf(entries, bandsOf(entries));
    var url = URL.createObjectURL(new Blob([sheet.text], { type: 'image/svg+xml' }));
    var image = new Image();
    image.src = url;
    return image.decode().then(function () {
      return Promise.all(sheet.bands.map(function (band) {
        return createImageBitmap(image, band.left, band.top, band.width, band.height).then(function (drawn) {
          return cutBand(drawn, band, entries, done);
        }, function (error) {
          band.members.forEach(function (member) { done(member.index, error); });
        });
      }));
    }).finally(function () { URL.revokeObjectURL(url); });
  }

  // A band of one piece is that piece's bitmap as it is; the others are copied out of it.
  function cutBand(drawn, band, entries, done) {
    if (band.members.length === 1) {
      done(band.members[0].index, drawn);
      return null;
    }
    return Promise.all(band.members.map(function (member) {
      var entry = entries[member.index];
      return createImageBitmap(drawn, 0, member.top, entry.width, entry.height)
        .catch(function (error) { return error; }).then(function (piece) { done(member.index, piece); });
    })).finally(function () { drawn.close(); });
  }

  // Which entries share a band of the sheet, largest first, each in the first band with room for it. The
  // browser records the whole sheet on the page's thread for every bitmap it cuts from it: cut piece by
  // piece, the first screen's twenty held that thread longer than anything else while the game starts.
  // A band holds a quarter of the largest piece's pixels at most: the large pieces have a band each, drawn
  // in parallel, and the small ones share a few, each done well before the largest.
  var kBandShare = 4;
  function bandsOf(entries) {
    var pixels = function (i) { return entries[i].width * entries[i].height; };
    var largestFirst = entries.map(function (entry, i) { return i; }).sort(function (a, b) {
      return pixels(b) - pixels(a);
    });
    var room = largestFirst.length > 0 ? pixels(largestFirst[0]) / kBandShare : 0;
    var bands = [], used = [];
    largestFirst.forEach(function (i) {
      var band = used.findIndex(function (taken) { return taken + pixels(i) <= room; });
      if (band < 0) {
        band = bands.push([]) - 1;
        used.push(0);
      }
      bands[band].push(i);
      used[band] += pixels(i);
    });
    return bands;
  }

  // The pieces a pixel apart, each at its raster's own size in whole pixels, one under the other band by
  // band, and on in the next column of the sheet when one would grow past its height.
  var kSheetHeight = 8192;
  function sheetOf(entries, groups) {
    var parts = [], bands = [], band = null, left = 0, top = 0, columnWidth = 0, width = 0, height = 0;
    groups.forEach(function (group) {
      group.forEach(function (n, k) {
        var entry = entries[n];
        var overflows = top > 0 && top + entry.height > kSheetHeight;
        if (overflows) {
          left += columnWidth + 1;
          top = 0;
          columnWidth = 0;
        }
        if (k === 0 || overflows) {
          band = { left: left, top: top, width: 0, height: 0, members: [] };
          bands.push(band);
        }
        parts.push(nested(entry, 'p' + n + '-', left, top));
        // Where each piece lies within its band's bitmap.
        band.members.push({ index: n, top: top - band.top });
        band.width = Math.max(band.width, entry.width);
        band.height = top + entry.height - band.top;
        columnWidth = Math.max(columnWidth, entry.width);
        width = Math.max(width, left + entry.width);
        height = Math.max(height, top + entry.height);
        top += entry.height + 1;
      });
    });
    return { bands: bands, text: '<svg xmlns="http://www.w3.org/2000/svg" width="' + width + '" height="' +
      height + '">' + parts.join('') + '</svg>' };
  }

  // A file as a nested <svg>, which maps its viewBox onto its box as a bitmap resized from the file would
  // and clips what lies outside it; its ids are made its own, so two pieces' definitions cannot meet.
  function nested(entry, prefix, left, top) {
    var text = decoder.decode(entry.svg);
    var root = /<svg\b[^>]*>/.exec(text);
    var closed = /\/>$/.test(root[0]);
    var body = closed ? '' : text.slice(root.index + root[0].length, text.lastIndexOf('</svg>'));
    var tag = root[0].replace(/\/?>$/, '').replace(/\s(width|height|x|y|preserveAspectRatio)="[^"]*"/g, '');
    if (!/\sviewBox=/.test(tag)) tag += ' viewBox="0 0 ' + entry.size[0] + ' ' + entry.size[1] + '"';
    tag += ' x="' + left + '" y="' + top + '" width="' + entry.width + '" height="' + entry.height +
      '" preserveAspectRatio="none">';
    return (tag + body + '</svg>').replace(/(\s)id="/g, '$1id="' + prefix).replace(/url\(#/g, 'url(#' + prefix)
      .replace(/href="#/g, 'href="#' + prefix);
  }

  return { draw: draw };
})();
